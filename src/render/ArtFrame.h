#pragma once

// A picture's frame: points and lengths given as shares of its rectangle, so a picture drawn in it
// scales with the rectangle. Internal to the drawing layer.

#include "render/Painter.h"

namespace render::art {

struct Frame {
    Rect r;
    Point operator()(float fx, float fy) const { return {r.x + r.w * fx, r.y + r.h * fy}; }
    float W(float f) const { return r.w * f; }
    float H(float f) const { return r.h * f; }
    // The rectangle from (fx, fy), fw wide and fh high.
    Rect Box(float fx, float fy, float fw, float fh) const {
        return {r.x + r.w * fx, r.y + r.h * fy, W(fw), H(fh)};
    }
};

} // namespace render::art
