#pragma once

#include "scenes/GameData.h"
#include "scenes/SceneRefs.h"

namespace engine {
class Scene;
}

namespace scenes {

// The ruby shop's part of the scene "Game", from "shop.json": the shop tab's rows (the money chest
// "MoneyChest", the booster chest "BoosterChest" and the permanent upgrades, each named after its
// variableName), the chest animation `BonusSpawn` over the stage, and the booster chest's offer:
// half price, the struck-through normal price and the offer's ribbon on the row while the countdown
// of "timers.json" runs, whose badge over the Shop button the open menu covers. Needs the menu and
// the countdown built. Throws SceneDataError when a setting is missing or wrong.
void BuildShopScene(engine::Scene& scene, const GameData& files, SceneRefs& refs);

} // namespace scenes
