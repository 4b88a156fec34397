#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace scenes {

// Registers the game's scenes (the boot scene and "Game") on the engine, built
// from the data folder. Returns false, after logging what is wrong and where, when the data files
// cannot be read; no scene is registered then.
bool RegisterGameScenes(engine::Engine& engine, const std::string& dataDir = TOLLIVAR_DATA_DIR);

// The game's scene.
inline constexpr const char* kGameScene = "Game";
// The first scene the platform loads: consent and the notification question, then "Game".
inline constexpr const char* kBootScene = "Boot";

} // namespace scenes
