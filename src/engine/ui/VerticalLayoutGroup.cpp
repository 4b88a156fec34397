/*
 * Walks the children in order with a cursor that starts at the top inset and moves down by each
 * placed child's height and the spacing, writing anchors, size and position from scratch on each
 * call.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/GameObject.h"

namespace engine {

void VerticalLayoutGroup::Layout() {
    Transform& self = transform();
    if (!self.IsRect()) {
        return;
    }
    const Vector2 size = self.rectSize();
    const float innerWidth = size.x - paddingLeft - paddingRight;
    const float centreX = paddingLeft + innerWidth * 0.5f;
    float top = -paddingTop;
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        Transform& child = self.GetChild(i);
        if (!child.gameObject().activeSelf() || child.gameObject().IsDestroyed()) {
            continue;
        }
        const Vector2 childSize = child.rectSize();
        const float w = childControlWidth ? innerWidth : childSize.x;
        const float h = childSize.y;
        const Vector2 pivot = child.pivot();
        // Anchored to the top-left corner, so the place does not depend on the parent's height.
        child.SetAnchors({0, 1}, {0, 1});
        child.SetSizeDelta({w, h});
        // The pivot is what gets placed, so its share of the size is added back: with top at -10
        // and a height of 40, a pivot.y of 0.5 lands at -30 and one of 1 at -10.
        child.SetAnchoredPosition({centreX + w * (pivot.x - 0.5f), top - h * (1 - pivot.y)});
        top -= h + spacing;
    }
}

} // namespace engine
