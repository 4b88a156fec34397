#pragma once

#include "scenes/GameData.h"

namespace engine {
class GameObject;
}

namespace scenes {

// Builds the two settings buttons in the top corner of `canvas`, from "settings.json": "Volume"
// switches the game's sound and "Iphone" the haptic pulses, each showing its state with its own
// pair of pictures. Throws SceneDataError when a setting is missing or wrong.
void BuildSettings(engine::GameObject& canvas, const GameData& files);

} // namespace scenes
