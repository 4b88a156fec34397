#include "scenes/GameScenes.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/BootScene.h"
#include "scenes/GameScene.h"
#include "sound/GameSounds.h"

namespace scenes {

namespace {

using SceneBuild = void (*)(engine::Scene&, const GameData&);

bool Builds(engine::Scene& scene, SceneBuild build, const GameData& data) {
    try {
        build(scene, data);
        return true;
    } catch (const SceneDataError& e) {
        engine::Log::Error(e.what());
        return false;
    }
}

bool Builds(const char* name, SceneBuild build, const GameData& data) {
    engine::Scene check(name);
    return Builds(check, build, data);
}

} // namespace

bool RegisterGameScenes(engine::Engine& engine, const std::string& dataDir) {
    auto data = GameData::Load(dataDir);
    if (!data) {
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
        engine.RegisterScene(
            name, [data, build = build](engine::Scene& scene) { return Builds(scene, build, *data); });
    }
    return true;
}

} // namespace scenes
