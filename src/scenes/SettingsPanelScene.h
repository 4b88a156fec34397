#pragma once

#include "scenes/GameData.h"

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace scenes {

// Builds, from "settings.json", the gear button "SettingsButton" in the header of `canvas` and,
// on a canvas of their own over every other one, the panel "SettingsPanel" (its title, "Close",
// the scrolling list "List" of the rows SettingsRowList.inc names, "Export", "Import" and
// "RestorePoints" with its rows "RestorePoint0"... among them, and the line "Message"), its
// question "SettingsDialog" and the notice "RecoveryNotice". The gear and all of these take the touches that land on them.
// Throws SceneDataError when a setting is missing or wrong.
void BuildSettingsPanel(engine::Scene& scene, engine::GameObject& canvas, const GameData& files);

} // namespace scenes
