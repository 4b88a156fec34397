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
    int shown = 0;
    for (std::size_t i = 0; i < self.childCount(); ++i) {
        Transform& child = self.GetChild(i);
        if (!child.gameObject().activeSelf() || child.gameObject().IsDestroyed()) {
            continue;
        }
        if (auto* group = child.gameObject().GetComponent<VerticalLayoutGroup>(); group && group->fitHeight) {
            group->Layout();
        }
        const Vector2 childSize = child.rectSize();
        const float w = childControlWidth ? innerWidth : childSize.x;
        const float h = childSize.y;
        const Vector2 pivot = child.pivot();
        // Anchored to the top-left corner, so the place does not depend on the parent's height.
        child.SetAnchors({0, 1}, {0, 1});
        child.SetSizeDelta({w, h});
        child.SetAnchoredPosition({centreX + w * (pivot.x - 0.5f), top - h * (1 - pivot.y)});
        top -= h + spacing;
        ++shown;
    }
    if (fitHeight) {
        // The last row's spacing is not part of the group.
        const float height = shown > 0 ? -top - spacing : paddingTop;
        self.SetSizeDelta({self.sizeDelta().x, height});
    }
}

} // namespace engine
