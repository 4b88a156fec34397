/*
 * Places the hint on enabling too, so it is on its target before the first LateUpdate.
 */
#include "components/PointAt.h"

#include "engine/Transform.h"
#include "engine/ui/Graphic.h"

void PointAt::OnEnable() {
    Place();
}

void PointAt::LateUpdate() {
    Place();
}

void PointAt::OnCloned(const engine::CloneMap& map) {
    // The clone must follow its own copy of the widget.
    target = map.Remap(target);
}

void PointAt::Place() {
    if (!target) {
        return;
    }
    const engine::ScreenRect on = engine::ScreenRectOf(*target);
    const engine::Vector2 centre = (on.min + on.max) * 0.5f + offset;
    const engine::Vector3 now = transform().position();
    transform().SetPosition({centre.x, centre.y, now.z});
}
