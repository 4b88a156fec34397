#pragma once

#include "engine/Component.h"

namespace engine {

// Clips its widget's descendants to the widget's rectangle (its bounds on the screen): they are
// drawn only inside it and the pointer hits them only inside it. The widget's own graphics are not
// clipped. Masks nest: a descendant of two masks shows where both rectangles overlap. Scroll lists
// put one on their viewport so that rows scrolled out of it neither show nor take presses.
class RectMask : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::RectMask;

    std::string_view TypeName() const override { return "RectMask"; }
};

} // namespace engine
