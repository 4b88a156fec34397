#pragma once

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace scenes {

class GameData;

// Registers the game's scenes (the boot scene and "Game") on the engine, built
// from the data folder. Returns false, after logging what is wrong and where, when the data files
// cannot be read; no scene is registered then.
bool RegisterGameScenes(engine::Engine& engine, const std::string& dataDir = TOLLIVAR_DATA_DIR);
// The same from data already read (null: not read, false at once).
bool RegisterGameScenes(engine::Engine& engine, std::shared_ptr<const GameData> data);

// Sets what the game keeps for the whole run of the app as a new process has it (the taps not yet
// counted, the throw's base value, the booster flags). Registering the scenes does it; so does
// replacing the saved game, whose new game scene starts as a new launch does.
void StartAppState();

// The game's scene.
inline constexpr const char* kGameScene = "Game";
// The first scene the platform loads: consent and the notification question, then "Game".
inline constexpr const char* kBootScene = "Boot";

} // namespace scenes
