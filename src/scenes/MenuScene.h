#pragma once

#include "scenes/GameData.h"
#include "scenes/SceneRefs.h"

namespace engine {
class Scene;
}

namespace scenes {

// Builds what the menu controller shows into the scene "Game", once the stage's world and canvas
// are there: the header labels with their icons (from "menu.json"), the sliding menu with its four
// tabs, each a scroll list, and its close button; the clothes upgrade rows and the looks they put
// on the character (from "upgrades.json"); the home view (the estate and the converter button).
// Binds the four menu buttons to the menu. Throws SceneDataError when a setting is missing or wrong.
void BuildMenuScene(engine::Scene& scene, const GameData& files, SceneRefs& refs);

} // namespace scenes
