#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

// Moves a pointer image on a screen-space canvas with the mouse, `x` pixels to its right and `y`
// below it, tilts it while the mouse button is held and colours it `c`[1] while the space key is
// held (`c`[0] otherwise): the hand the desktop shows with --cursor, for recorded videos.
class CursorMove : public engine::Component {
public:
    float x = 0;
    float y = 0;
    std::vector<engine::Color> c;

    void Update() override;
    std::string_view TypeName() const override { return "CursorMove"; }
};
