#include "scenes/GameScenes.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/GameScene.h"
#include "sound/GameSounds.h"

namespace scenes {

bool RegisterGameScenes(engine::Engine& engine, const std::string& dataDir) {
    auto data = GameData::Load(dataDir);
    if (!data) {
        return false;
    }
    // Build once aside, so that a broken setting is reported now and the game does not start.
    try {
        engine::Scene check(kGameScene);
        BuildGameScene(check, *data);
    } catch (const SceneDataError& e) {
        engine::Log::Error(e.what());
        return false;
    }
    GameSounds::Register(engine);
    engine.RegisterScene(kGameScene, [data](engine::Scene& scene) {
        try {
            BuildGameScene(scene, *data);
            return true;
        } catch (const SceneDataError& e) {
            engine::Log::Error(e.what());
            return false;
        }
    });
    return true;
}

} // namespace scenes
