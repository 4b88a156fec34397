#pragma once

#include "engine/Component.h"

namespace engine {
class Transform;
}

// Keeps its object straight above or below the player (the object tagged "Player"): the player's
// x and z, its own height. The star on the stage floor stays under the character with it.
class PlayerLocation : public engine::Component {
public:
    engine::Transform* Player = nullptr;

    void Start() override;
    void Update() override;
    std::string_view TypeName() const override { return "PlayerLocation"; }
};
