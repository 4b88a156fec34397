#pragma once

#include "engine/Component.h"

#include <vector>

namespace engine {

// The root of a UI tree. The scene builder gives its object a rectangle transform the size of the
// reference screen (1080 x 1920), so that its world units are screen pixels. Canvases draw in
// increasing sorting order; within one, later siblings and deeper children draw on top.
class Canvas : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Canvas;
    int sortingOrder = 0;

    // The enabled canvases of the running engine that are not inside another canvas (a canvas
    // inside one draws with it), in the order they were enabled.
    static std::vector<Canvas*> RootCanvases();

    void OnEnable() override;
    void OnDisable() override;
    std::string_view TypeName() const override { return "Canvas"; }
};

} // namespace engine
