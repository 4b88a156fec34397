#pragma once

#include "engine/Component.h"

namespace engine {

// Lays out the active children of its rectangle top to bottom, after the frame's handlers: from
// the top inset, `spacing` apart, each at its own height, centred across the width inside the side
// insets (or, with childControlWidth, as wide as the space between them). Hidden children leave no
// gap, so a list of rows closes up when one is hidden; with fitHeight the group's own height follows.
class VerticalLayoutGroup : public Component {
public:
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float spacing = 0;
    bool childControlWidth = false;
    // Takes the height its shown children need (a section of a longer list that closes up with
    // them). A child group that fits its height is laid out first, so that its height is current.
    bool fitHeight = false;

    // Places the children now (LateUpdate does it every frame).
    void Layout();
    void LateUpdate() override { Layout(); }

    std::string_view TypeName() const override { return "VerticalLayoutGroup"; }
};

} // namespace engine
