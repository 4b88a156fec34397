#pragma once

#include "engine/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    Vector2 position;              // screen pixels, origin bottom left
    GameObject* pressed = nullptr; // the object the pointer went down on
    Vector2 delta{};               // drags: how far the pointer moved since the last drag event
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

// Components that follow the pointer while it is dragged inherit this as well as Component. A
// drag goes to every handler on the first object, from the widget pressed up through its parents,
// that has one; it begins once the held pointer has moved EventSystem::kDragThreshold pixels from
// where it went down. When the drag belongs to another object than the press, the press ends
// there (its handlers get OnPointerUp, nobody is clicked): a finger that scrolls a list does not
// also press the row it started on.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
    // Every frame the pointer moved while dragged; `delta` says how far.
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    virtual void OnEndDrag(const PointerEvent& /*event*/) {}
};

} // namespace engine
