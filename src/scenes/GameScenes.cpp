#include "scenes/GameScenes.h"

#include "core/Clicker.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "economy/BonusManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/BootScene.h"
#include "scenes/GameScene.h"
#include "scenes/GameStrings.h"
#include "scenes/TextSize.h"
#include "sound/GameSounds.h"

namespace scenes {

namespace {

using SceneBuild = void (*)(engine::Scene&, const GameData&);

bool Builds(engine::Scene& scene, SceneBuild build, const GameData& data) {
    try {
        build(scene, data);
        return true;
    } catch (const SceneDataError& e) {
        engine::Log::Error(gamelog::Boot, e.what());
        return false;
    }
}

bool Builds(const char* name, SceneBuild build, const GameData& data) {
    engine::Scene check(name);
    return Builds(check, build, data);
}

} // namespace

// What the game keeps for the whole run of the app starts as a new process starts it: the
// headless runner and the tests launch the game many times in one process, and taps counted for
// the achievements or a booster left running must not carry over into the next launch.
void StartAppState() {
    Clicker::clickCounter = 0;
    GameManager::moneyValue = 1;
    BonusManager::moneyRain = false;
    BonusManager::billsGun = false;
    BonusManager::multiplicator = false;
}

bool RegisterGameScenes(engine::Engine& engine, const std::string& dataDir) {
    return RegisterGameScenes(engine, GameData::Load(dataDir));
}

bool RegisterGameScenes(engine::Engine& engine, std::shared_ptr<const GameData> data) {
    StartAppState();
    if (!data || !InstallStrings(*data)) {
        return false;
    }
    const std::pair<const char*, SceneBuild> scenes[] = {{kBootScene, BuildBootScene},
                                                         {kGameScene, BuildGameScene}};
    // Built once aside, so that a broken setting is reported now and the game does not start.
    for (const auto& [name, build] : scenes) {
        if (!Builds(name, build, *data)) {
            return false;
        }
    }
    GameSounds::Register(engine);
    for (const auto& [name, build] : scenes) {
        engine.RegisterScene(name, [data, build = build](engine::Scene& scene) {
            UseChosenLanguage();
            UseChosenTextSize();
            return Builds(scene, build, *data);
        });
    }
    return true;
}

} // namespace scenes
