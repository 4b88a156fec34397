// tollivar-sim: plays the game without a window, on the game's own scenes.
#include "SimCommandLine.h"

#include "engine/Engine.h"
#include "scenes/GameScenes.h"

#include <iostream>

int main(int argc, char** argv) {
    return sim::RunSimCommandLine(
        argc, argv, [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); }, std::cout,
        std::cerr);
}
