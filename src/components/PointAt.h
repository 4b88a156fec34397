#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Transform;
}

// Keeps a hint on the widget it is about: each frame its object's centre is the target's centre
// plus `offset` (reference pixels), so the hint stays on its target whatever the shape of the screen,
// and follows a target that slides in (a menu, a list springing up). Both are on the same canvas.
class PointAt : public engine::Component {
public:
    engine::Transform* target = nullptr;
    engine::Vector2 offset{};

    void OnEnable() override;
    // After this frame's tweens have moved the target.
    void LateUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;
    std::string_view TypeName() const override { return "PointAt"; }

private:
    void Place();
};
