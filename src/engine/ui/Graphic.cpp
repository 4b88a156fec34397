/*
 * Computes the upright box around an element's four transformed corners, which for a rotated
 * element is larger than the element.
 */
#include "engine/ui/Graphic.h"

#include "engine/Transform.h"

#include <algorithm>

namespace engine {

ScreenRect ScreenRectOf(const Transform& t) {
    Vector2 lo = t.rectMin();
    Vector2 size = t.rectSize();
    // All four are needed, since rotation changes which ones lie outermost: a 100 x 100 square
    // turned by 45 degrees gives about 141 x 141.
    Vector3 corners[4] = {
        t.TransformPoint({lo.x, lo.y, 0}),
        t.TransformPoint({lo.x + size.x, lo.y, 0}),
        t.TransformPoint({lo.x, lo.y + size.y, 0}),
        t.TransformPoint({lo.x + size.x, lo.y + size.y, 0}),
    };
    ScreenRect r{corners[0].XY(), corners[0].XY()};
    for (const Vector3& c : corners) {
        r.min = {std::min(r.min.x, c.x), std::min(r.min.y, c.y)};
        r.max = {std::max(r.max.x, c.x), std::max(r.max.y, c.y)};
    }
    return r;
}

} // namespace engine
