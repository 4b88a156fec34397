#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class Transform;
}
class LevelManager;

// Tells the engine which frames want drawing in full (engine::RestWatch): while a booster runs, a
// boss battle is on or a step's completion plays, and while the menu panel or the camera moves
// (their slides). The dance, the blinkers, the countdowns and the cups' payouts go on at rest, drawn
// less often. It only reads: nothing of the game changes with it.
class ScreenBusy : public engine::Component {
public:
    LevelManager* Level = nullptr;
    engine::Transform* Menu = nullptr;

    // After the frame's tweens have moved things.
    void LateUpdate() override;

    std::string_view TypeName() const override { return "ScreenBusy"; }

private:
    bool GameBusy() const;
    // Whether the menu or the camera moved since the last frame.
    bool Moved();

    engine::Vector3 menuAt_{};
    engine::Vector3 cameraAt_{};
    engine::Quaternion cameraTurn_{};
    bool seen_ = false;
};
