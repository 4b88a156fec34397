#pragma once

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

// Tells the player, once the game scene is up, that the save could not be read and what was
// restored instead. It stands over everything else, the pop-ups the game opens at start included,
// until the player closes it.
class RecoveryNotice : public engine::Component {
public:
    engine::GameObject* Root = nullptr;
    engine::Text* Message = nullptr;
    engine::Button* Ok = nullptr;

    void Awake() override;
    void Start() override;
    std::string_view TypeName() const override { return "RecoveryNotice"; }
};
