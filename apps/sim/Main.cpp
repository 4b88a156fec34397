// tollivar-sim: plays the game without a window, on the game's own scenes.
#include "SimCommandLine.h"

#include "engine/Engine.h"
#include "scenes/GameScenes.h"

#include <iostream>

int main(int argc, char** argv) {
    auto scenes = [](const std::string& dataDir) -> sim::SceneRegistrar {
        if (dataDir.empty()) {
            return [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
        }
        return [dataDir](engine::Engine& engine) { return scenes::RegisterGameScenes(engine, dataDir); };
    };
    return sim::RunSimCommandLine(argc, argv, scenes, std::cout, std::cerr);
}
