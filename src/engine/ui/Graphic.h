#pragma once

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Math.h"

#include <memory>

namespace engine {

class Transform;

// An axis-aligned rectangle on the screen, in reference pixels (origin bottom left).
struct ScreenRect {
    Vector2 min{};
    Vector2 max{};
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The screen rectangle that a UI element covers: the bounds of its rectangle's world corners
// (a canvas is laid out in reference pixels, so world units are screen pixels).
ScreenRect ScreenRectOf(const Transform& transform);

// Something drawn on a canvas: the base of images and texts.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether the pointer can hit it.
    bool raycastTarget = true;
    // Null: the renderer's default UI material.
    std::shared_ptr<Material> material;

    Graphic* AsGraphic() override { return this; }
    std::string_view TypeName() const override { return "Graphic"; }
};

} // namespace engine
