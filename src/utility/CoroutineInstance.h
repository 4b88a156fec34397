#pragma once

#include "engine/Component.h"
#include "engine/WeakRef.h"

#include <string_view>

// The hidden object "Coroutine Manager" that runs timed sequences for code that is not a scene
// component (every tween runs on it). It is an ordinary object of the scene that was active when it
// was made, so it and its sequences end with that scene; the next lookup makes a new one.
class CoroutineInstance : public engine::Component {
public:
    // The host, made on first use in the active scene. Null only when no scene is loaded.
    static CoroutineInstance* Instance();

    void Awake() override;

    std::string_view TypeName() const override { return "CoroutineInstance"; }

private:
    inline static engine::WeakRef<CoroutineInstance> _instance;
};
