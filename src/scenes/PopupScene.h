#pragma once

#include "scenes/GameData.h"
#include "scenes/SceneRefs.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace scenes {

// Builds the reward pop-ups over everything on `canvas`, from "popups.json": the offline earnings
// ("DailyReward") and the daily gift ("PremiumDailyReward"), each with its "RewardText", its
// "Amount" and its "Claim" button bound to the menu controller, and the burst a claim spawns
// ("ClaimFX"). Throws SceneDataError when a setting is missing or wrong.
void BuildPopups(engine::Scene& scene, engine::GameObject& canvas, const GameData& files, SceneRefs& refs);

} // namespace scenes
