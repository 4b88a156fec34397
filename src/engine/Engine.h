#pragma once

#include "engine/FrameWatcher.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MainThreadQueue.h"
#include "engine/Scene.h"
#include "engine/SequenceRunner.h"
#include "engine/Time.h"
#include "engine/WeakRef.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class PreferenceStore;

// Per-engine state of an engine service (the sky material, the pointer's UI target): made on first
// use through Engine::State<T>(), told when a scene loads, dropped with its engine.
struct EngineState {
    virtual ~EngineState() = default;
    // Before the next scene is built.
    virtual void OnSceneLoad() {}
};

// The engine: the loaded scene, the component lifecycle, the frame loop and the timed sequences.
// The platform (desktop, web page, headless runner, tests) owns one and drives it with Step(dt).
// Game code reaches the running one through the free functions below and the static facades
// (Time, Input, Random, Screen).
class Engine {
public:
    // Builds a scene's objects. Returns false (after logging why) when the scene cannot be built.
    using SceneBuilder = std::function<bool(Scene&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    InputQueue& input() { return inputQueue_; }
    const InputFrame& inputFrame() const { return inputFrame_; }
    SequenceRunner& sequences() { return sequences_; }

    // The saved game. The platform owns the store; without one the engine keeps one in memory.
    void SetPreferences(PreferenceStore* store) { prefs_ = store; }
    PreferenceStore& preferences();

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Loads a registered scene: at once between frames, at the end of the frame during one or while
    // a scene wakes. Returns false when no scene of that name is registered.
    bool LoadScene(std::string_view name);
    // The load asked for by game code: at the end of this frame, or of the next one when asked
    // between frames (a button pressed from code), so the caller's scene never goes while its
    // handler runs. Requests before then are one. False when no scene of that name is registered.
    bool RequestScene(std::string_view name);
    // The same, with `betweenScenes` run once the old scene's objects are gone (and whatever they
    // wrote on the way is written) and before the new scene is built: the moment to replace the
    // saved game, so the new scene starts from exactly what was put there.
    bool RequestScene(std::string_view name, std::function<void()> betweenScenes);
    // The scene objects are made in; null before the first load.
    Scene* activeScene() const { return active_.get(); }
    // Objects kept across scene loads.
    Scene& persistentScene() { return persistent_; }
    // True while a scene was loaded and built successfully.
    bool sceneReady() const { return sceneReady_; }

    // One frame of dt real seconds: first frames, physics steps, per-frame handlers, delayed
    // calls, timed sequences, late handlers, then delayed destroys and a pending scene load.
    void Step(float dt);
    bool InFrame() const { return inFrame_; }

    // The app went to the background (true) or came back (false).
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }
    // How long the latest stay in the background lasted, by the device's monotonic clock: set as
    // the app comes back, before the components hear of it; 0 before the first return.
    double lastBackgroundSeconds() const { return lastBackgroundSeconds_; }

    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    // Destroys at the end of the frame (handlers run now), or after `delay` seconds of scaled time.
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component);
    // Destroys and frees at once. Not from inside the object's own handlers.
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);

    // Told of every frame and trip to the background from now on (null: none); it must outlive
    // its watch or be taken away first.
    void SetFrameWatcher(FrameWatcher* watcher) { frameWatcher_ = watcher; }
    FrameWatcher* frameWatcher() const { return frameWatcher_; }

    // Called at the end of every frame (the platform's autosave, for one).
    int AddEndOfFrameCallback(std::function<void()> callback);
    void RemoveEndOfFrameCallback(int id);

    // Runs `action` on the main thread at the start of a later frame; callable from any thread.
    void PostToMainThread(std::function<void()> action) { mainThread_->Post(std::move(action)); }
    // The same queue, for worker threads that may outlive the engine (posts then are dropped).
    std::shared_ptr<MainThreadQueue> mainThreadQueue() const { return mainThread_; }

    // The state a service keeps per engine, made on first use.
    template <class T> T& State();

private:
    friend class GameObject;
    friend class Component;

    struct DelayedCall {
        Component* owner;
        std::string name;
        double due;
        std::int64_t frame;
        std::function<void()> action;
    };
    struct DelayedDestroy {
        WeakRef<GameObject> object;
        double due;
    };

    bool IsLive(const Scene* scene) const;
    void WakeTree(GameObject& object);
    void WakeComponent(Component& component);
    void EnableComponent(Component& component);
    void DisableComponent(Component& component);
    void ActivationChanged(GameObject& object, bool active);
    void MarkDestroyed(GameObject& object);
    void MarkDestroyed(Component& component);
    // Takes destroyed objects out of the tree; frees them in sweeps (all: now).
    void FreeDestroyed(bool all = false);
    void DetachDestroyed();
    void RunStarts();
    void ConsumeInput();
    void DoLoadScene(const std::string& name);
    void UnloadActiveScene();
    GameObject& InstantiateAt(const GameObject& original, Transform* parent, const Vector3* position,
                              const Quaternion* rotation);
    std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map,
                                          std::vector<Component*>& made);
    template <class Fn> void ForEachRunnable(std::vector<Component*>& list, Fn&& fn);

    Clock clock_;
    InputQueue inputQueue_;
    InputFrame inputFrame_;
    SequenceRunner sequences_{clock_};
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    std::unique_ptr<Scene> active_;
    Scene persistent_{"DontDestroyOnLoad"};
    std::vector<Component*> live_;     // awake components in wake order
    std::vector<Component*> updaters_; // those of them with per-frame hooks, by hook
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> fixedUpdaters_;
    bool anyDestroyed_ = false;
    std::size_t destroyedSinceSweep_ = 0;
    std::vector<std::unique_ptr<GameObject>> graveyard_; // out of the tree, not yet freed
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::vector<Component*> startQueue_; // awake, not yet started
    std::vector<GameObject*> doomed_;    // destroyed, freed at the end of the frame
    std::vector<Component*> doomedComponents_;
    std::vector<DelayedCall> delayedCalls_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::pair<int, std::function<void()>>> endOfFrame_;
    int nextCallbackId_ = 1;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    std::function<void()> betweenScenes_;
    bool building_ = false;
    bool loading_ = false; // the loaded scene's objects are waking
    bool sceneReady_ = false;
    bool inFrame_ = false;
    bool paused_ = false;
    double backgroundSince_ = 0; // the monotonic clock when the app went to the background
    double lastBackgroundSeconds_ = 0;
    Engine* previous_ = nullptr;
    PreferenceStore* prefs_ = nullptr;
    FrameWatcher* frameWatcher_ = nullptr;
    std::unique_ptr<PreferenceStore> ownPrefs_;
    std::shared_ptr<MainThreadQueue> mainThread_ = std::make_shared<MainThreadQueue>();
    std::unordered_map<std::type_index, std::unique_ptr<EngineState>> states_;
};

template <class T> T& Engine::State() {
    static_assert(std::is_base_of_v<EngineState, T>, "per-engine state derives from engine::EngineState");
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot) {
        slot = std::make_unique<T>();
    }
    return static_cast<T&>(*slot);
}

// Game-facing shorthands on the running engine.
inline GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
inline GameObject& Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, position, rotation, parent);
}
inline void Destroy(GameObject& object, float delay = 0) {
    Engine::Current().Destroy(object, delay);
}
inline void DontDestroyOnLoad(GameObject& object) {
    Engine::Current().DontDestroyOnLoad(object);
}

class SceneManager {
public:
    // Loads at the end of the frame (Engine::RequestScene).
    static bool LoadScene(std::string_view name) { return Engine::Current().RequestScene(name); }
    static Scene* GetActiveScene() { return Engine::Current().activeScene(); }
};

} // namespace engine
