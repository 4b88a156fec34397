#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace scenes {

// Registers the game's scenes ("Game", and the boot scene once it exists) on the engine, built
// from the data folder. Returns false, after logging what is wrong and where, when the data files
// cannot be read; no scene is registered then.
bool RegisterGameScenes(engine::Engine& engine, const std::string& dataDir = TOLLIVAR_DATA_DIR);

// The name of the first scene the platform loads.
inline constexpr const char* kGameScene = "Game";

} // namespace scenes
