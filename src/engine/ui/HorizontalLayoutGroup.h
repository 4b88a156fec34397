#pragma once

#include "engine/Component.h"

namespace engine {

// Lays out the active children of its rectangle left to right, after the frame's handlers: from
// the left inset, `spacing` apart, each at its own width (or, with childControlWidth, the free
// width shared equally), top, middle or bottom aligned inside the vertical insets.
class HorizontalLayoutGroup : public Component {
public:
    enum class VerticalAlign { Top, Middle, Bottom };

    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    VerticalAlign childAlignment = VerticalAlign::Middle;

    // Places the children now (LateUpdate does it every frame).
    void Layout();
    void LateUpdate() override { Layout(); }

    std::string_view TypeName() const override { return "HorizontalLayoutGroup"; }
};

} // namespace engine
