#include "engine/ui/ScrollRect.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Below this the coasting or the spring has stopped (units a second).
constexpr float kStopSpeed = 1;
// A spring this close to its rest, this slowly, lands on it.
constexpr float kSettleDistance = 0.5f;

// How far content pulled `overStretch` past an end shows it: less and less of the pull the
// further it goes, never more than the viewport's size.
float RubberDelta(float overStretch, float viewSize) {
    // With a view of 400, a pull of 100 gives 100 * 0.55 / 400 = 0.1375, and (1 - 1 / 1.1375) *
    // 400 shows about 48 of it.
    const float sign = overStretch < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * sign;
}

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float AxisOf(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

Vector2 ScrollRect::ContentPosition() const {
    return content->localPosition().XY();
}

// An axis that may not scroll keeps its old value, as z does, and an unchanged position is not
// written.
void ScrollRect::SetContentPosition(Vector2 position) {
    const Vector3 old = content->localPosition();
    const Vector3 next{horizontal ? position.x : old.x, vertical ? position.y : old.y, old.z};
    if (next.x != old.x || next.y != old.y) {
        content->SetLocalPosition(next);
    }
}

// A scale of 2 turns 10 pixels into 5 units; an axis scaled to 0 gives no movement instead of a
// division by zero.
Vector2 ScrollRect::ToLocal(Vector2 screenDelta) const {
    const Vector3 scale = transform().lossyScale();
    return {scale.x != 0 ? screenDelta.x / scale.x : 0, scale.y != 0 ? screenDelta.y / scale.y : 0};
}

float ScrollRect::ScrolledHeight(float ownHeight) const {
    if (!endAtLastChild) {
        return ownHeight;
    }
    // From the content's top edge down to the lowest edge of a shown child, in its own units.
    const float top = content->rectMin().y + content->rectSize().y;
    float lowest = top;
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        const Transform& child = content->GetChild(i);
        if (child.gameObject().activeSelf()) {
            lowest = std::min(lowest, child.localPosition().y + child.rectMin().y);
        }
    }
    const float rows = (top - lowest + endPadding) * content->localScale().y;
    return std::min(ownHeight, rows);
}

Vector2 ScrollRect::OutOfBounds(Vector2 position) const {
    const Transform& view = transform();
    const Vector2 viewMin = view.rectMin();
    const Vector2 viewSize = view.rectSize();
    const Vector3 scale = content->localScale();
    const Vector2 size = content->rectSize();
    const Vector2 pivot = content->pivot();
    const Vector2 ownSize{size.x * scale.x, size.y * scale.y};
    // Each edge from the pivot: content pivoted on an edge rests exactly on the view's.
    const Vector2 ownMin{position.x - ownSize.x * pivot.x, position.y - ownSize.y * pivot.y};
    // Content that ends at its last child keeps its top edge and ends higher up.
    const Vector2 contentSize{ownSize.x, ScrolledHeight(ownSize.y)};
    const Vector2 contentMin{ownMin.x, ownMin.y + ownSize.y - contentSize.y};
    Vector2 offset{};
    if (vertical) {
        const float viewTop = viewMin.y + viewSize.y;
        const float contentTop = position.y + ownSize.y * (1 - pivot.y);
        if (contentSize.y <= viewSize.y || contentTop < viewTop) {
            offset.y = viewTop - contentTop; // shorter than the view, or pulled down past the top
        } else if (contentMin.y > viewMin.y) {
            offset.y = viewMin.y - contentMin.y; // pushed up past the bottom
        }
    }
    if (horizontal) {
        const float viewRight = viewMin.x + viewSize.x;
        const float contentRight = position.x + contentSize.x * (1 - pivot.x);
        if (contentSize.x <= viewSize.x || contentMin.x > viewMin.x) {
            offset.x = viewMin.x - contentMin.x;
        } else if (contentRight < viewRight) {
            offset.x = viewRight - contentRight;
        }
    }
    return offset;
}

void ScrollRect::ScrollToStart() {
    velocity_ = {};
    dragging_ = false;
    if (!content) {
        return;
    }
    const Transform& view = transform();
    const Vector2 viewMin = view.rectMin();
    const Vector3 scale = content->localScale();
    const Vector2 size = content->rectSize();
    const Vector2 pivot = content->pivot();
    const Vector2 position{viewMin.x + size.x * scale.x * pivot.x,
                           viewMin.y + view.rectSize().y - size.y * scale.y * (1 - pivot.y)};
    SetContentPosition(position);
    previousPosition_ = ContentPosition();
}

void ScrollRect::OnBeginDrag(const PointerEvent&) {
    if (!content) {
        return;
    }
    dragging_ = true;
    dragStartContent_ = ContentPosition();
    dragMoved_ = {};
    velocity_ = {};
    previousPosition_ = dragStartContent_;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!dragging_ || !content) {
        return;
    }
    // Summed unsoftened since the drag began: adding to the softened position instead would apply
    // the rubber effect again at each event.
    dragMoved_ += ToLocal(event.delta);
    Vector2 position = dragStartContent_ + dragMoved_;
    const Vector2 offset = OutOfBounds(position);
    const Vector2 viewSize = transform().rectSize();
    // Pulled past an end, the content gives less and less.
    for (int axis = 0; axis < 2; ++axis) {
        const float over = AxisOf(offset, axis);
        if (over != 0) {
            // `over` alone would put the content on its edge; taking the softened pull off again
            // leaves it that far past.
            Axis(position, axis) += over - RubberDelta(over, AxisOf(viewSize, axis));
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) {
        return;
    }
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0) {
        return;
    }
    Vector2 position = ContentPosition();
    if (dragging_) {
        if (inertia) {
            const Vector2 newVelocity = (position - previousPosition_) / dt;
            // Blended, so that one jerky frame does not set the throw and a pointer held still
            // lets the speed fade; a dt of 0.02 takes a fifth of the new speed.
            velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10);
        }
        previousPosition_ = position;
        return;
    }
    const Vector2 offset = OutOfBounds(position);
    if (offset == Vector2{} && velocity_ == Vector2{}) {
        return; // at rest: the usual case, and cheap
    }
    const bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) {
            continue;
        }
        float& at = Axis(position, axis);
        float& speed = Axis(velocity_, axis);
        const float over = AxisOf(offset, axis);
        if (over != 0) {
            const float rest = at + over;
            at = math::SmoothDamp(at, rest, speed, elasticity, std::numeric_limits<float>::infinity(), dt);
            // The spring creeps towards its rest, so it is put there once close; the zero speed
            // then lets the early return above take over.
            if (std::fabs(rest - at) < kSettleDistance && std::fabs(speed) < kStopSpeed * 10) {
                at = rest;
                speed = 0;
            }
        } else if (inertia) {
            // Raised to dt so that the loss does not depend on the frame rate: at 0.135, a speed
            // of 1000 is 135 after one second.
            speed *= std::pow(decelerationRate, dt);
            if (std::fabs(speed) < kStopSpeed) {
                speed = 0;
            }
            at += speed * dt;
        } else {
            speed = 0;
        }
    }
    SetContentPosition(position);
    previousPosition_ = position;
}

void ScrollRect::OnCloned(const CloneMap& map) {
    // The copy gets its content through the clone map and starts at rest, whatever the source was
    // doing.
    content = map.Remap(content);
    dragging_ = false;
    velocity_ = {};
}

} // namespace engine
