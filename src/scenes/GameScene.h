#pragma once

#include "scenes/GameData.h"

namespace engine {
class Scene;
}

namespace scenes {

// Builds the scene "Game" from the data folder: the managers, the camera, the world (locations,
// stage, character, crowd, lights, effects), the canvas with the stage display, the boss timer
// and button, the titles, the tutorial pointers and the floating text templates; then each part
// with a file of its own (the boosters, BoosterScene.h; the network clock and the countdown offer,
// RewardsScene.h; the menu, MenuScene.h, and its tabs' rows: ShopScene.h, AchievementRows.h,
// PropertyRows.h).
// Throws SceneDataError when a setting is missing or wrong.
void BuildGameScene(engine::Scene& scene, const GameData& data);

} // namespace scenes
