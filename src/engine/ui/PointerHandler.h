#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    Vector2 position;              // screen pixels, origin bottom left
    GameObject* pressed = nullptr; // the object the pointer went down on
};

// Components that want the pointer's presses on their widget inherit this as well as Component.
// The event system sends each event to every handler on the first object, from the widget hit
// up through its parents, that has one.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    // Released over the widget it went down on.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
};

} // namespace engine
