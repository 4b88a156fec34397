#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A light the renderer adds to the scene's lighting.
class Light : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Light;
    enum Type { Point, Spot, Directional };

    Color color = Color::White();
    float intensity = 1;
    float range = 10;
    Type type = Point;

    std::string_view TypeName() const override { return "Light"; }
};

} // namespace engine
