/*
 * Arranges the active children in a row by rewriting their anchors, sizes and positions. They are
 * collected first, because the shared width depends on their number; then a running x places them
 * in sibling order.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/GameObject.h"

#include <vector>

namespace engine {

void HorizontalLayoutGroup::Layout() {
    Transform& self = transform();
    if (!self.IsRect()) {
        return;
    }
    std::vector<Transform*> children;
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        Transform& child = self.GetChild(i);
        if (child.gameObject().activeSelf() && !child.gameObject().IsDestroyed()) {
            children.push_back(&child);
        }
    }
    if (children.empty()) {
        return;
    }
    Vector2 size = self.rectSize();
    float innerHeight = size.y - paddingTop - paddingBottom;
    // Width 320, side insets of 10, spacing 15 and three children give (320 - 10 - 10 - 30) / 3 =
    // 90 each.
    float sharedWidth =
        (size.x - paddingLeft - paddingRight - spacing * static_cast<float>(children.size() - 1)) /
        static_cast<float>(children.size());
    float anchorY =
        childAlignment == VerticalAlign::Top ? 1.0f : (childAlignment == VerticalAlign::Bottom ? 0.0f : 0.5f);
    // Offset of the child's edge from the anchor line, inside the insets.
    float insetY = childAlignment == VerticalAlign::Top      ? -paddingTop
                   : childAlignment == VerticalAlign::Bottom ? paddingBottom
                                                             : (paddingBottom - paddingTop) * 0.5f;
    float x = paddingLeft;
    for (Transform* child : children) {
        Vector2 childSize = child->rectSize();
        float w = childControlWidth ? sharedWidth : childSize.x;
        float h = childControlHeight ? innerHeight : childSize.y;
        Vector2 pivot = child->pivot();
        child->SetAnchors({0, anchorY}, {0, anchorY});
        child->SetSizeDelta({w, h});
        // The position is that of the pivot, so it is shifted from the aligned edge. Top aligned
        // with paddingTop 8, height 40 and pivot 0.5: -8 + 40 * (0.5 - 1) = -28, which puts the
        // top edge 8 below the parent's.
        float y = insetY + h * (pivot.y - anchorY);
        child->SetAnchoredPosition({x + w * pivot.x, y});
        x += w + spacing;
    }
}

} // namespace engine
