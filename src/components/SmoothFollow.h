#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Transform;
}

// Keeps its object at a fixed offset from a target, in the target's own axes, moving there with a
// critically damped lag in the physics step, always facing the target, with the chosen rotation
// axes held at zero. The stage's follow-spot trails the character with it.
class SmoothFollow : public engine::Component {
public:
    // Which rotation axes are held at zero.
    enum class MaskRotation { none, fix_X, fix_Y, fix_Z, fix_XY, fix_XZ, fix_YZ };

    explicit SmoothFollow(MaskRotation mask = MaskRotation::none) : mask(mask) {}

    engine::Transform* Target = nullptr;
    // The offset from the target, in the target's axes.
    engine::Vector3 defaultDistance{};
    // Smoothing time in physics steps (positive).
    float speed = 1;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

    // The per-axis factor on the Euler angles for `mask`: 0 on a held axis, 1 on a free one.
    engine::Vector3 MaskApplication() const;
    // One follow step.
    void smoothFollow();

    std::string_view TypeName() const override { return "SmoothFollow"; }

private:
    engine::Transform* myT = nullptr;
    MaskRotation mask;
    engine::Vector3 maskRotation{1, 1, 1};
    engine::Vector3 velocity{1, 1, 1};
};
