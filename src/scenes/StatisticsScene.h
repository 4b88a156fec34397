#pragma once

#include "scenes/GameData.h"

namespace engine {
class Scene;
}

class StatisticsPanel;

namespace scenes {

// Builds, from "statistics.json", the counter of the player's statistics (the object
// "PlayStatistics") and, on the settings' own canvas (SettingsCanvas, made before), the list
// "StatisticsPanel" with a row per count ("Row<stat>", its "Label" and "Value") and its "Close"
// button, hidden until opened; it takes the touches that land on it. Returns the list for what
// opens it. Throws SceneDataError when a setting is missing or wrong.
StatisticsPanel& BuildStatistics(engine::Scene& scene, const GameData& files);

} // namespace scenes
