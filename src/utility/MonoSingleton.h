#pragma once

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/WeakRef.h"
#include "utility/TypeName.h"
#include "utility/UtilityLog.h"

#include <string>
#include <string_view>

// Base of the scene components the scene holds one of (the game manager, the money thrower, the
// menu controller...): `T::Instance()` reaches the one that woke last. Derived types do their
// wake-time start-up in `Init`, which runs before any component of the scene gets its first frame.
template <class T> class MonoSingleton : public engine::Component {
public:
    // The registered instance, or null (after logging "<type> is NULL") when none woke or the one
    // that woke was destroyed. Nothing is created on demand.
    static T* Instance() {
        if (!_instance.Alive()) {
            engine::Log::Error(kUtilityLog, std::string(TypeNameOf<T>()) + " is NULL");
            return nullptr;
        }
        return _instance.Get();
    }

    // Registers this component (a second one of the same type replaces the first) and runs Init.
    void Awake() final {
        _instance = engine::WeakRef<T>(dynamic_cast<T*>(this));
        Init();
    }

    std::string_view TypeName() const override { return TypeNameOf<T>(); }

protected:
    virtual void Init() {}

private:
    inline static engine::WeakRef<T> _instance;
};
