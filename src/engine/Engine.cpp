#include "engine/Engine.h"

#include "engine/RestWatch.h"

#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Services.h"
#include "engine/ui/ClaimsTouches.h"

#include <algorithm>

namespace engine {

namespace {
// The engine made last. Each engine remembers the one before it and puts it back when destroyed,
// so nested engines must end in the reverse order of their creation.
Engine* g_current = nullptr;
} // namespace

Engine::Engine() : previous_(g_current) {
    g_current = this;
}

// Persistent objects go after the active scene, so its OnDestroy hooks can still reach them. The
// states outlive both, and g_current is put back last, so hooks that ask for the current engine
// during teardown still get this one.
Engine::~Engine() {
    UnloadActiveScene();
    for (std::size_t i = persistent_.roots_.size(); i-- > 0;) {
        MarkDestroyed(*persistent_.roots_[i]);
    }
    FreeDestroyed(true);
    sequences_.StopAll();
    mainThread_->Close();
    states_.clear();
    g_current = previous_;
}

// Without a store set from outside, the first call makes an in-memory one and later calls return
// the same, so values written are read back for as long as this engine lives.
PreferenceStore& Engine::preferences() {
    if (prefs_) {
        return *prefs_;
    }
    if (!ownPrefs_) {
        ownPrefs_ = PreferenceStore::InMemory();
    }
    return *ownPrefs_;
}

// Needs a living engine, as it dereferences the pointer unchecked; TryCurrent returns null
// instead.
Engine& Engine::Current() {
    return *g_current;
}
Engine* Engine::TryCurrent() {
    return g_current;
}

// False for every scene while one is being built, so that objects copied by a builder stay asleep
// until DoLoadScene wakes the whole scene together.
bool Engine::IsLive(const Scene* scene) const {
    return scene && !building_ && (scene == active_.get() || scene == &persistent_);
}

// ---------------------------------------------------------------- lifecycle

void Engine::WakeComponent(Component& c) {
    if (c.awake_ || c.destroyed_) {
        return;
    }
    // Set before Awake runs, so that a nested call cannot wake the component twice or enter it in
    // the lists twice.
    c.awake_ = true;
    live_.push_back(&c);
    if (c.hooks_ & Component::kUpdate) {
        updaters_.push_back(&c);
    }
    if (c.hooks_ & Component::kLateUpdate) {
        lateUpdaters_.push_back(&c);
    }
    if (c.hooks_ & Component::kFixedUpdate) {
        fixedUpdaters_.push_back(&c);
    }
    c.Awake();
    // Awake may have destroyed, disabled or deactivated the component, so all three are checked
    // again before OnEnable.
    if (!c.destroyed_ && c.enabled_ && c.gameObject_->activeInHierarchy()) {
        EnableComponent(c);
    }
}

// enabledCalled_ pairs the hooks: OnEnable runs once until DisableComponent has run OnDisable,
// however many times either is asked for. Start is queued only if it has never run and is not
// already waiting, so switching off and on before the first frame still gives one Start.
void Engine::EnableComponent(Component& c) {
    if (c.enabledCalled_) {
        return;
    }
    c.enabledCalled_ = true;
    c.OnEnable();
    if (!c.started_ && !c.queuedForStart_) {
        c.queuedForStart_ = true;
        startQueue_.push_back(&c);
    }
}

void Engine::DisableComponent(Component& c) {
    if (!c.enabledCalled_) {
        return;
    }
    c.enabledCalled_ = false;
    c.OnDisable();
}

// Wakes an object before its children, and stops at an inactive one with its whole subtree. The
// loops go by index and read the size afresh, since an Awake may add components or children and so
// reallocate the vectors.
void Engine::WakeTree(GameObject& object) {
    if (object.destroyed_ || !object.activeInHierarchy_) {
        return;
    }
    // Components added while waking (by another Awake) are woken by Attach itself.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.awake_) {
            WakeComponent(c);
        } else if (c.enabled_) {
            EnableComponent(c);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        WakeTree(*object.children_[i]);
    }
}

// Handles only this object's own components. One whose object was inactive until now has never
// been woken and gets its Awake here; the others just get OnEnable if they are enabled themselves.
void Engine::ActivationChanged(GameObject& object, bool active) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) {
            continue;
        }
        if (active) {
            if (!c.awake_) {
                WakeComponent(c);
            } else if (c.enabled_) {
                EnableComponent(c);
            }
        } else {
            DisableComponent(c);
            // Sequences end with their object; delayed calls do not.
            sequences_.StopOwnedBy(&c);
        }
    }
}

void Engine::RunStarts() {
    // Components woken by a Start get their own Start in the same pass.
    while (!startQueue_.empty()) {
        // The queue is swapped out because a Start may enable other components, which appends to
        // startQueue_; the outer loop then takes those as a further batch.
        std::vector<Component*> batch;
        batch.swap(startQueue_);
        for (Component* c : batch) {
            // Cleared even when Start is not run, or EnableComponent would take the component for
            // still queued and it would never start.
            c->queuedForStart_ = false;
            if (c->destroyed_ || c->started_) {
                continue;
            }
            if (c->enabled_ && c->gameObject_->activeInHierarchy()) {
                c->started_ = true;
                c->Start();
            }
            // A component disabled before its first frame is queued again by EnableComponent.
        }
    }
}

template <class Fn> void Engine::ForEachRunnable(std::vector<Component*>& list, Fn&& fn) {
    const std::size_t count = list.size(); // components woken during the pass wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // Requiring started_ keeps Start ahead of the other frame hooks: a component woken during
        // Update is skipped by this frame's LateUpdate and gets its Start at the next Step.
        if (!c->destroyed_ && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy()) {
            fn(*c);
        }
    }
}

// ---------------------------------------------------------------- frame

void Engine::ConsumeInput() {
    InputFrame& f = inputFrame_;
    f.began = false;
    f.ended = false;
    std::fill(std::begin(f.keysDown), std::end(f.keysDown), false);
    for (const InputQueue::KeyEvent& k : inputQueue_.keys_) {
        const int index = static_cast<int>(k.key);
        if (index < 0 || index >= static_cast<int>(Key::Count)) {
            continue;
        }
        // A key pressed and let go between two frames still went down on this one.
        f.keysDown[index] = f.keysDown[index] || k.down;
        f.keysHeld[index] = k.down;
    }
    inputQueue_.keys_.clear();

    auto& events = inputQueue_.events_;
    std::size_t used = 0;
    for (; used < events.size(); ++used) {
        const InputQueue::Event& e = events[used];
        if (e.kind == InputQueue::Event::Hover) {
            if (!f.pointerDown) {
                f.mousePosition = e.position;
            }
            continue;
        }
        if (e.kind == InputQueue::Event::Down) {
            if (f.pointerDown) {
                continue;
            }
            f.pointerDown = true;
            f.began = true;
            f.position = e.position;
            f.claimed = ClaimsTouches::AtPoint(e.position);
        } else if (e.kind == InputQueue::Event::Move) {
            if (f.pointerDown) {
                f.position = e.position;
            }
        } else {
            if (!f.pointerDown) {
                continue;
            }
            if (f.began) {
                break; // a touch lasts at least one frame: it ends on the next
            }
            f.pointerDown = false;
            f.ended = true;
            f.position = e.position;
            ++used;
            break; // a new touch starts on a later frame
        }
    }
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(used));
    if (f.pointerDown || f.ended) {
        f.mousePosition = f.position;
    }
}

void Engine::Step(float dt) {
    inFrame_ = true;
    Clock& c = clock_;
    ++c.frameCount;
    c.unscaledDeltaTime = dt;
    c.unscaledTime += dt;
    c.deltaTime = std::min(dt, c.maximumDeltaTime) * c.timeScale;
    c.time += c.deltaTime;
    mainThread_->Drain();
    const bool inputCame = !inputQueue_.events_.empty() || !inputQueue_.keys_.empty();
    ConsumeInput();
    if (inputCame || inputFrame_.pointerDown ||
        std::any_of(std::begin(inputFrame_.keysHeld), std::end(inputFrame_.keysHeld),
                    [](bool held) { return held; })) {
        RestWatch::NoteActivity(*this);
    }

    RunStarts();

    c.fixedAccumulator += c.deltaTime;
    while (c.fixedDeltaTime > 0 && c.fixedAccumulator + 1e-7 >= c.fixedDeltaTime) {
        c.fixedAccumulator -= c.fixedDeltaTime;
        c.inFixedStep = true;
        ForEachRunnable(fixedUpdaters_, [](Component& comp) { comp.FixedUpdate(); });
        c.inFixedStep = false;
    }

    ForEachRunnable(updaters_, [](Component& comp) { comp.Update(); });

    // Delayed calls that are due, in the order they were made. Most frames have none due.
    auto isDue = [&](const DelayedCall& d) { return d.frame < c.frameCount && c.time + 1e-6 >= d.due; };
    if (std::any_of(delayedCalls_.begin(), delayedCalls_.end(), isDue)) {
        std::vector<DelayedCall> due;
        auto split = std::stable_partition(delayedCalls_.begin(), delayedCalls_.end(),
                                           [&](const DelayedCall& d) { return !isDue(d); });
        std::move(split, delayedCalls_.end(), std::back_inserter(due));
        delayedCalls_.erase(split, delayedCalls_.end());
        for (DelayedCall& d : due) {
            if (!d.owner->destroyed_) {
                d.action();
            }
        }
    }

    sequences_.ResumeAll();

    ForEachRunnable(lateUpdaters_, [](Component& comp) { comp.LateUpdate(); });

    if (!delayedDestroys_.empty()) {
        std::vector<WeakRef<GameObject>> due;
        std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
            if (c.time + 1e-6 >= d.due) {
                due.push_back(d.object);
                return true;
            }
            return false;
        });
        for (auto& ref : due) {
            if (GameObject* o = ref.Get(); o && !o->destroyed_) {
                MarkDestroyed(*o);
            }
        }
    }

    FreeDestroyed();
    inFrame_ = false;

    if (hasPendingScene_) {
        hasPendingScene_ = false;
        DoLoadScene(pendingScene_);
    }
    for (std::size_t i = 0; i < endOfFrame_.size(); ++i) {
        endOfFrame_[i].second();
    }
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused && !paused_) {
        backgroundSince_ = MonotonicClock::Seconds();
    } else if (!paused && paused_) {
        lastBackgroundSeconds_ = std::max(0.0, MonotonicClock::Seconds() - backgroundSince_);
        // What the game shows on its return is drawn in full.
        RestWatch::NoteActivity(*this);
    }
    paused_ = paused;
    const std::size_t count = live_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* comp = live_[i];
        if (!comp->destroyed_ && comp->enabled_ && comp->gameObject_->activeInHierarchy()) {
            comp->OnApplicationPause(paused);
        }
    }
}

int Engine::AddEndOfFrameCallback(std::function<void()> callback) {
    endOfFrame_.emplace_back(nextCallbackId_, std::move(callback));
    return nextCallbackId_++;
}

void Engine::RemoveEndOfFrameCallback(int id) {
    std::erase_if(endOfFrame_, [id](const auto& e) { return e.first == id; });
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const {
    return builders_.find(name) != builders_.end();
}

bool Engine::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error(logs::Scene, "The scene \"" + std::string(name) +
                                    "\" cannot be loaded: no scene of that name is registered");
        return false;
    }
    // During a frame, or while a scene is being built and woken (a component that loads the next
    // scene from its Awake), the load waits for the end of the frame; requests made meanwhile are one.
    if (inFrame_ || loading_) {
        pendingScene_ = std::string(name);
        hasPendingScene_ = true;
    } else {
        DoLoadScene(std::string(name));
    }
    return true;
}

bool Engine::RequestScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error(logs::Scene, "The scene \"" + std::string(name) +
                                    "\" cannot be loaded: no scene of that name is registered");
        return false;
    }
    pendingScene_ = std::string(name);
    hasPendingScene_ = true;
    return true;
}

bool Engine::RequestScene(std::string_view name, std::function<void()> betweenScenes) {
    if (!RequestScene(name)) {
        return false;
    }
    betweenScenes_ = std::move(betweenScenes);
    return true;
}

void Engine::UnloadActiveScene() {
    if (!active_) {
        return;
    }
    for (std::size_t i = active_->roots_.size(); i-- > 0;) {
        MarkDestroyed(*active_->roots_[i]);
    }
    // Must come before the scene is reset: detaching asks each root's scene to release it, and the
    // sweep takes the scene's components out of the per-frame lists.
    FreeDestroyed(true);
    active_.reset();
    sceneReady_ = false;
}

void Engine::DoLoadScene(const std::string& name) {
    UnloadActiveScene();
    if (betweenScenes_) {
        std::function<void()> between = std::move(betweenScenes_);
        betweenScenes_ = nullptr;
        between();
    }
    for (auto& [type, state] : states_) {
        state->OnSceneLoad();
    }
    active_ = std::make_unique<Scene>(name);
    building_ = true;
    bool built = builders_.at(name)(*active_);
    building_ = false;
    if (!built) {
        Log::Error(logs::Scene, "The scene \"" + name + "\" could not be built");
        UnloadActiveScene();
        active_ = std::make_unique<Scene>(name);
        return;
    }
    sceneReady_ = true;
    // Everything wakes before anything gets its first frame. The roots are taken first: a root that
    // moves itself across scene loads while it wakes leaves the list.
    std::vector<GameObject*> roots;
    roots.reserve(active_->roots_.size());
    for (const auto& root : active_->roots_) {
        roots.push_back(root.get());
    }
    loading_ = true;
    for (GameObject* root : roots) {
        WakeTree(*root);
    }
    loading_ = false;
}

// ---------------------------------------------------------------- objects

std::unique_ptr<GameObject> Engine::CloneTree(const GameObject& original, CloneMap& map,
                                              std::vector<Component*>& made) {
    auto copy = std::make_unique<GameObject>(original.name_);
    copy->tag_ = original.tag_;
    copy->activeSelf_ = original.activeSelf_;
    copy->hideInHierarchy_ = original.hideInHierarchy_;
    copy->transform_.CopyFrom(original.transform_);
    map.Add(&original, copy.get());
    map.Add(&original.transform_, &copy->transform_);
    for (const auto& comp : original.components_) {
        if (comp->destroyed_) {
            continue;
        }
        if (!comp->clone_) {
            Log::Error(logs::Scene, "The component " + std::string(comp->TypeName()) + " of \"" +
                                        original.name_ + "\" cannot be copied");
            continue;
        }
        std::unique_ptr<Component> c = comp->clone_(*comp);
        c->gameObject_ = copy.get();
        map.Add(comp.get(), c.get());
        made.push_back(c.get());
        copy->components_.push_back(std::move(c));
    }
    copy->RecountDrawKinds();
    for (const auto& child : original.children_) {
        if (child->destroyed_) {
            continue;
        }
        auto c = CloneTree(*child, map, made);
        c->parent_ = copy.get();
        copy->children_.push_back(std::move(c));
    }
    return copy;
}

GameObject& Engine::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject& Engine::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    return InstantiateAt(original, parent, &position, &rotation);
}

GameObject& Engine::InstantiateAt(const GameObject& original, Transform* parent, const Vector3* position,
                                  const Quaternion* rotation) {
    CloneMap map;
    std::vector<Component*> made;
    auto copy = CloneTree(original, map, made);
    // Runs only once the whole tree is copied, because a component may refer to any object in it,
    // even one copied later, and the map must already hold that pair.
    for (Component* c : made) {
        c->OnCloned(map);
    }
    GameObject& ref = *copy;
    if (parent) {
        GameObject& p = parent->gameObject();
        copy->parent_ = &p;
        copy->SetSceneRecursive(p.scene_);
        p.children_.push_back(std::move(copy));
    } else {
        (active_ ? *active_ : persistent_).AdoptRoot(std::move(copy));
    }
    std::function<void(GameObject&, bool)> light = [&](GameObject& o, bool parentActive) {
        o.activeInHierarchy_ = parentActive && o.activeSelf_;
        for (auto& ch : o.children_) {
            light(*ch, o.activeInHierarchy_);
        }
    };
    // WakeTree relies on activeInHierarchy_, so it is worked out first. Under an inactive parent a
    // copy with activeSelf_ set still gets false, and its Awake waits for activation.
    light(ref, ref.parent_ ? ref.parent_->activeInHierarchy_ : true);
    // Placed before it wakes, so that its Awake sees where it stands.
    if (position) {
        ref.transform_.SetPosition(*position);
    }
    if (rotation) {
        ref.transform_.SetRotation(*rotation);
    }
    if (IsLive(ref.scene_)) {
        WakeTree(ref);
    }
    return ref;
}

// OnDisable runs before the flag is set and OnDestroy after it; a component that never woke gets
// neither. Its sequences and delayed calls are dropped, but the memory stays, because the
// per-frame lists still point at it.
void Engine::MarkDestroyed(Component& c) {
    if (c.destroyed_) {
        return;
    }
    if (c.awake_) {
        DisableComponent(c);
    }
    sequences_.StopOwnedBy(&c);
    std::erase_if(delayedCalls_, [&](const DelayedCall& d) { return d.owner == &c; });
    c.destroyed_ = true;
    anyDestroyed_ = true;
    ++destroyedSinceSweep_;
    *c.life_ = false;
    if (c.awake_) {
        c.OnDestroy();
    }
    // When the whole object is going, the component stays in it and is freed with it, so only one
    // destroyed by itself needs detaching.
    if (!c.gameObject_->destroyed_) {
        doomedComponents_.push_back(&c);
    }
}

void Engine::MarkDestroyed(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    // Set before going down the tree, so that children and components see that their owner is
    // going and do not queue themselves for detaching.
    object.destroyed_ = true;
    anyDestroyed_ = true;
    *object.life_ = false;
    for (std::size_t i = object.children_.size(); i-- > 0;) {
        MarkDestroyed(*object.children_[i]);
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        MarkDestroyed(*object.components_[i]);
    }
    // Only the top of a destroyed subtree needs freeing; children go with it.
    if (!object.parent_ || !object.parent_->destroyed_) {
        doomed_.push_back(&object);
    }
}

// Detaching happens on each call that finds something newly marked; the sweep depends on the
// number of destroyed components. With 400 in live_ it waits for 164, unless all is set.
void Engine::FreeDestroyed(bool all) {
    if (anyDestroyed_) {
        anyDestroyed_ = false;
        DetachDestroyed();
    }
    // The per-frame lists still point at what was destroyed (skipped, as destroyed); they are
    // swept, and the memory freed, once enough has piled up, so that a frame that destroys a few
    // objects does not sweep every list.
    if (destroyedSinceSweep_ == 0 || (!all && destroyedSinceSweep_ < live_.size() / 4 + 64)) {
        return;
    }
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(live_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(startQueue_, gone);
    // Only after the lists are swept, or they would hold pointers to freed components.
    graveyard_.clear();
    componentGraveyard_.clear();
    destroyedSinceSweep_ = 0;
}

// Moves what was marked out of its owner and into the graveyards, so the hierarchy no longer shows
// it while the pointers to it stay valid until the sweep.
void Engine::DetachDestroyed() {
    for (Component* c : doomedComponents_) {
        if (!c->gameObject_->destroyed_) {
            auto& owned = c->gameObject_->components_;
            auto it = std::find_if(owned.begin(), owned.end(), [c](const auto& p) { return p.get() == c; });
            if (it != owned.end()) {
                componentGraveyard_.push_back(std::move(*it));
                owned.erase(it);
            }
            c->gameObject_->RecountDrawKinds();
        }
    }
    doomedComponents_.clear();
    std::vector<GameObject*> doomed;
    doomed.swap(doomed_);
    for (GameObject* o : doomed) {
        // A subtree whose parent was doomed later in the frame goes with that parent.
        bool underDoomed = false;
        // If a child is destroyed and then its grandparent in the same frame, both are in doomed.
        // The walk up finds the grandparent, and the child stays inside that tree. Parent pointers
        // stay good even when the ancestor was moved first, as the graveyard keeps it.
        for (GameObject* p = o->parent_; p && !underDoomed; p = p->parent_) {
            underDoomed = std::find(doomed.begin(), doomed.end(), p) != doomed.end();
        }
        if (underDoomed) {
            continue;
        }
        if (o->parent_) {
            auto& siblings = o->parent_->children_;
            auto it =
                std::find_if(siblings.begin(), siblings.end(), [o](const auto& p) { return p.get() == o; });
            if (it != siblings.end()) {
                graveyard_.push_back(std::move(*it));
                siblings.erase(it);
            }
        } else if (o->scene_) {
            graveyard_.push_back(o->scene_->ReleaseRoot(*o));
        }
    }
}

void Engine::Destroy(GameObject& object, float delay) {
    if (object.destroyed_) {
        return;
    }
    if (delay > 0) {
        // Due by the scaled clock, so a timeScale of zero holds it back. The weak reference lets
        // the object be destroyed sooner by other means.
        delayedDestroys_.push_back({WeakRef<GameObject>(&object), clock_.time + delay});
        return;
    }
    MarkDestroyed(object);
    if (!inFrame_ && !loading_) {
        FreeDestroyed();
    }
}

void Engine::Destroy(Component& component) {
    MarkDestroyed(component);
    if (!inFrame_ && !loading_) {
        FreeDestroyed();
    }
}

// Frees without waiting for the end of the frame or for the sweep threshold, so plain pointers and
// references to the object are invalid once this returns.
void Engine::DestroyImmediate(GameObject& object) {
    MarkDestroyed(object);
    FreeDestroyed(true);
}

// Moves the whole tree, since only roots belong to a scene: called on a child, it keeps the
// topmost parent and everything under it. A tree without a scene, or one already persistent, is
// left as it is.
void Engine::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) {
        root = root->parent_;
    }
    if (root->scene_ == &persistent_ || !root->scene_) {
        return;
    }
    auto owned = root->scene_->ReleaseRoot(*root);
    if (owned) {
        persistent_.AdoptRoot(std::move(owned));
    }
}

} // namespace engine
