#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/WeakRef.h"

namespace engine {

class Button;
class GameObject;

// Sends the pointer's presses to the UI (one per UI scene; only the first enabled one works).
// Each frame: when the pointer goes down, the top-most raycast target under it is hit and its
// first object (itself or up its parents) with pointer handlers gets OnPointerDown; the button
// under it is pressed. When the pointer comes up, the same handlers get OnPointerUp (and
// OnPointerClick if the pointer is still over that object), and the button is clicked if the
// pointer is still over it and it is still interactable. A held pointer that moves kDragThreshold
// pixels from where it went down becomes a drag for the drag handlers over it (see DragHandler).
class EventSystem : public Component {
public:
    // How far (reference pixels) a held pointer moves before a press becomes a drag.
    static constexpr float kDragThreshold = 10;
    // The top-most active raycast target of the running scenes' canvases under a screen point:
    // higher canvas sorting order first, then later siblings and deeper children; a widget under a
    // RectMask only inside the mask's rectangle. Null: none.
    static GameObject* HitTest(Vector2 screenPosition);
    // The pointer is down (or coming up) over a raycast target.
    static bool IsPointerOverUI();
    // The enabled event system of the running engine, or null.
    static EventSystem* current();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnCloned(const CloneMap& map) override;

    std::string_view TypeName() const override { return "EventSystem"; }

private:
    void PointerDown(Vector2 position);
    void PointerMoved(Vector2 position);
    void PointerUp(Vector2 position);
    // The press ends early: its handlers hear the release, nobody is clicked.
    void CancelPress(Vector2 position);

    WeakRef<GameObject> pressedObject_; // what the pointer hit
    WeakRef<GameObject> handlerObject_; // where OnPointerDown went
    WeakRef<Button> pressedButton_;
    WeakRef<GameObject> dragObject_; // where a drag would go, found at the press
    Vector2 pressPosition_{};
    Vector2 lastPosition_{};
    bool down_ = false;
    bool dragging_ = false;
};

} // namespace engine
