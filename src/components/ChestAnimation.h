#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {
class Animator;
class Transform;
} // namespace engine

// The booster chest opening, posed from its animator's state time while the animator is in
// `state`: the chest drops in and shakes, its lid flies open, light rays spread behind it, the
// booster won rises out of it with its amount, and at the end the whole panel shrinks away. The
// pose is a function of the state's time alone, so a chest opened again starts over.
class ChestAnimation : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    std::string state = "BonusSpawn";
    float length = 2.5f;
    engine::Transform* Chest = nullptr;
    engine::Transform* Lid = nullptr;
    engine::Transform* Rays = nullptr;
    // The holder of the booster pictures, which rises out of the chest.
    engine::Transform* Pictures = nullptr;

    void Start() override;
    void Update() override;
    // Poses every part for a time into the opening.
    void Pose(float t);

    std::string_view TypeName() const override { return "ChestAnimation"; }

private:
    engine::Vector2 lidRest_{};
    engine::Vector2 picturesRest_{};
};
