#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {

Component::Component() : life_(std::make_shared<bool>(true)) {}

// The copy needs a life token of its own: with a shared one, destroying the original would mark
// the copy dead.
Component::Component(const Component& other)
    : clone_(other.clone_), life_(std::make_shared<bool>(true)), enabled_(other.enabled_),
      hooks_(other.hooks_), drawKind_(other.drawKind_) {}

// Holders of the token share the bool, so it outlives the component and reads false from here on.
Component::~Component() {
    *life_ = false;
}

Transform& Component::transform() const {
    return gameObject_->transform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    Engine* engine = Engine::TryCurrent();
    // The flag is stored already; the engine hears of it only when the component's effective state
    // really flips.
    if (!engine || !awake_ || destroyed_ || !gameObject_->activeInHierarchy()) {
        return;
    }
    if (enabled) {
        engine->EnableComponent(*this);
    } else {
        engine->DisableComponent(*this);
    }
}

SequenceRef Component::StartCoroutine(Sequence sequence) {
    Engine* engine = Engine::TryCurrent();
    if (!engine || !gameObject_ || destroyed_ || !gameObject_->activeInHierarchy()) {
        Log::Error(logs::Scene, "A sequence cannot start on the inactive object \"" +
                                    (gameObject_ ? gameObject_->name() : "") + "\"");
        return {};
    }
    return engine->sequences().Start(std::move(sequence), this);
}

void Component::StopCoroutine(SequenceRef ref) {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->sequences().Stop(ref);
    }
}

void Component::StopAllCoroutines() {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->sequences().StopOwnedBy(this);
    }
}

bool Component::IsRunning(SequenceRef ref) const {
    Engine* engine = Engine::TryCurrent();
    return engine && engine->sequences().IsRunning(ref);
}

void Component::Invoke(std::string name, float delay, std::function<void()> action) {
    Engine* engine = Engine::TryCurrent();
    if (!engine || destroyed_ || !action) {
        return;
    }
    // Due time is the clock plus the delay: 0.5 asked for at 12.0 falls due at 12.5.
    engine->delayedCalls_.push_back(
        {this, std::move(name), engine->clock_.time + delay, engine->clock_.frameCount, std::move(action)});
}

void Component::CancelInvoke(std::string_view name) {
    if (Engine* engine = Engine::TryCurrent()) {
        // Invoke never replaces an entry, so one name may be queued several times; all of this
        // owner's go.
        std::erase_if(engine->delayedCalls_,
                      [&](const Engine::DelayedCall& c) { return c.owner == this && c.name == name; });
    }
}

void Component::CancelInvoke() {
    if (Engine* engine = Engine::TryCurrent()) {
        std::erase_if(engine->delayedCalls_, [&](const Engine::DelayedCall& c) { return c.owner == this; });
    }
}

bool Component::IsInvoking(std::string_view name) const {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return false;
    }
    for (const auto& call : engine->delayedCalls_) {
        if (call.owner == this && call.name == name) {
            return true;
        }
    }
    return false;
}

} // namespace engine
