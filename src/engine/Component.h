#pragma once

#include "engine/Sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class Graphic;
class Transform;
class Engine;
class SequenceRunner;

// Maps the objects and components of an instantiated template to their copies, so that a copied
// component's references into its own template point into the copy instead.
class CloneMap {
public:
    void Add(const void* original, void* copy) { pairs_.emplace_back(original, copy); }
    template <class T> T* Remap(T* original) const {
        // A template holds a handful of objects: a flat list beats a hash map here.
        for (const auto& [from, to] : pairs_) {
            if (from == original) {
                return static_cast<T*>(to);
            }
        }
        return original;
    }

private:
    std::vector<std::pair<const void*, void*>> pairs_;
};

// What the drawing layer makes of a component. Each engine type that is drawn (or changes how
// something is drawn) names its kind in kDrawKind; AddComponent stores it, so the drawer finds
// what to draw on an object without asking each component what it is. Game components are None.
enum class DrawKind : std::uint8_t {
    None,
    Canvas,
    Image,
    Text,
    Shadow,
    Outline,
    Button,
    Animator,
    RectMask,
    MeshRenderer,
    ParticleSystem,
    Light,
    Camera,
    Count
};

// A scene component. The engine calls its hooks:
//  - Awake: once, when its object is first active in a running scene (every component of a
//    loaded scene wakes before any gets its first frame; one added to a running scene wakes at once);
//  - OnEnable / OnDisable: when it becomes enabled and active, and when it stops being so;
//  - Start: once, at the beginning of the first frame on which it is enabled and active;
//  - Update, then LateUpdate: each frame while enabled and active; FixedUpdate each physics step;
//  - OnApplicationPause(true/false): when the app goes to the background and returns;
//  - OnDestroy: when it or its object is destroyed, if it woke.
class Component {
public:
    Component();
    // Copies the settings of a component (for templates); the copy starts unattached and asleep.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }
    bool IsAwake() const { return awake_; }

    template <class T> T* GetComponent() const;

    // Timed sequences run on this component: they end when its object is disabled or destroyed.
    SequenceRef StartCoroutine(Sequence sequence);
    void StopCoroutine(SequenceRef ref);
    void StopAllCoroutines();
    bool IsRunning(SequenceRef ref) const;

    // Delayed calls by name: `action` runs once after `delay` seconds of scaled time (never inside
    // this call, even for 0), unless cancelled or the component is destroyed first.
    void Invoke(std::string name, float delay, std::function<void()> action);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Alive while the component exists; WeakRef watches it.
    std::shared_ptr<const bool> LifeToken() const { return life_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}
    // After instantiation: point references into the template at their copies.
    virtual void OnCloned(const CloneMap& /*map*/) {}

    // The UI graphic this component is, if it is one (cheaper than a cast in the hit test).
    virtual Graphic* AsGraphic() { return nullptr; }

    static constexpr DrawKind kDrawKind = DrawKind::None;
    DrawKind drawKind() const { return drawKind_; }

    // A readable type name for diagnostics and the tree dump.
    virtual std::string_view TypeName() const { return "Component"; }

private:
    friend class GameObject;
    friend class Engine;
    friend class SequenceRunner;

    using CloneFn = std::unique_ptr<Component> (*)(const Component&);

    // Which per-frame hooks the component's type overrides; the engine calls only those.
    enum Hook : unsigned char { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4, kAllHooks = 7 };

    GameObject* gameObject_ = nullptr;
    CloneFn clone_ = nullptr;
    std::shared_ptr<bool> life_;
    int runningSequences_ = 0;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroyed_ = false;
    bool queuedForStart_ = false;
    unsigned char hooks_ = kAllHooks;
    DrawKind drawKind_ = DrawKind::None;
};

} // namespace engine
