#pragma once

#include <memory>

namespace engine {

// A reference to a scene object or component that knows when its target was destroyed,
// the way game code tests "is it still there" before using a remembered object.
template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) : target_(target) {
        if (target_) {
            token_ = target_->LifeToken();
        }
    }

    T* Get() const { return Alive() ? target_ : nullptr; }
    T* operator->() const { return target_; }
    T& operator*() const { return *target_; }
    bool Alive() const { return target_ && !token_.expired() && *token_.lock(); }
    explicit operator bool() const { return Alive(); }
    // The last target, even if destroyed (for messages only).
    T* Raw() const { return target_; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const bool> token_;
};

} // namespace engine
