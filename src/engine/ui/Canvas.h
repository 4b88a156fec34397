#pragma once

#include "engine/Component.h"

namespace engine {

// The root of a UI tree. The scene builder gives its object a rectangle transform the size of the
// reference screen (1080 x 1920), so that its world units are screen pixels. Canvases draw in
// increasing sorting order; within one, later siblings and deeper children draw on top.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    std::string_view TypeName() const override { return "Canvas"; }
};

} // namespace engine
