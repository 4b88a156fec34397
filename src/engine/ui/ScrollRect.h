#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Transform;

// Drag-to-scroll: `content`, a child widget taller (or wider) than this widget's rectangle (the
// viewport), follows the finger while it is dragged; let go, it carries on at the speed it had and
// slows down, and when it was pulled past an end it springs back so that it fills the viewport
// from its top (or left) edge. Content shorter than the viewport rests against the top. Give the
// viewport an image (so a drag between rows still lands on it) and a RectMask (so rows outside it
// neither show nor take presses). Everything runs in LateUpdate, after the game has moved things.
class ScrollRect : public Component, public DragHandler {
public:
    Transform* content = nullptr;
    bool horizontal = false;
    bool vertical = true;
    // Seconds the spring takes to bring pulled content back (a critically damped smoothing time).
    float elasticity = 0.1f;
    bool inertia = true;
    // The share of its speed the content keeps after a second of coasting.
    float decelerationRate = 0.135f;
    // Vertical lists whose content is kept taller than its rows: the far end is the lowest edge
    // of the content's active children plus `endPadding`, where that comes before the content's
    // own edge, so that a list pulled past its last row springs back to it rather than resting
    // on empty space.
    bool endAtLastChild = false;
    float endPadding = 0;

    // Content units per second, in the viewport's space.
    Vector2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    // Stops any coasting or spring at once, where the content is.
    void StopMovement() { velocity_ = {}; }
    // Puts the content at its start at once (its top edge, or its left edge, on the viewport's),
    // still: a list shown again begins at its first row.
    void ScrollToStart();

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

    std::string_view TypeName() const override { return "ScrollRect"; }

private:
    // How far the content must move (in the viewport's space) to sit within the bounds.
    Vector2 OutOfBounds(Vector2 contentPosition) const;
    Vector2 ContentPosition() const;
    // The content's height that scrolls: its own, or down to its last child's lower edge.
    float ScrolledHeight(float ownHeight) const;
    void SetContentPosition(Vector2 position);
    // Screen pixels to viewport units.
    Vector2 ToLocal(Vector2 screenDelta) const;

    bool dragging_ = false;
    Vector2 dragStartContent_{};
    Vector2 dragMoved_{};
    Vector2 velocity_{};
    Vector2 previousPosition_{};
};

} // namespace engine
