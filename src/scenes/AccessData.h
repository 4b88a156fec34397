#pragma once

// data/access.json: what the front ends for players who do not see the screen or use no pointer
// read: labels of the widgets whose texts do not say what they do, the desktop's shortcuts, the
// names of the stage's Throw and Swipe controls, and the sentences the game speaks.

#include "scenes/GameData.h"

namespace engine {
class Engine;
}

namespace scenes {

// Puts the file's labels, shortcuts, control names and sentences into the engine
// (engine::PressableLabels, engine::PressShortcuts, engine::StageControlLabels, SpokenTexts).
// Throws SceneDataError naming what is missing or wrong.
void ConfigureAccess(engine::Engine& engine, const SceneData& file);

} // namespace scenes
