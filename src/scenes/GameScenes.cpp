#include "scenes/GameScenes.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/GameScene.h"

#include <fstream>
#include <memory>
#include <sstream>

namespace scenes {

namespace {

std::shared_ptr<const nlohmann::json> ReadDataFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(path + ": cannot be read");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text.str()));
    } catch (const nlohmann::json::parse_error& e) {
        engine::Log::Error(path + ": not valid JSON: " + e.what());
        return nullptr;
    }
}

} // namespace

bool RegisterGameScenes(engine::Engine& engine, const std::string& dataDir) {
    std::string path = dataDir + "/game.json";
    auto data = ReadDataFile(path);
    if (!data) {
        return false;
    }
    // Build once aside, so that a broken setting is reported now and the game does not start.
    try {
        engine::Scene check(kGameScene);
        BuildGameScene(check, SceneData(*data, path));
    } catch (const SceneDataError& e) {
        engine::Log::Error(e.what());
        return false;
    }
    engine.RegisterScene(kGameScene, [data, path](engine::Scene& scene) {
        try {
            BuildGameScene(scene, SceneData(*data, path));
            return true;
        } catch (const SceneDataError& e) {
            engine::Log::Error(e.what());
            return false;
        }
    });
    return true;
}

} // namespace scenes
