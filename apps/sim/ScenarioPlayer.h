#pragma once

// Plays parsed scenarios on a fresh engine each, in developer mode, and counts the expectations.

#include "GameSession.h"
#include "Scenario.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace sim {

// Exit statuses of the runner.
inline constexpr int kExitPassed = 0;
// An expectation failed, or a command could not run (the scene did not start, no button to press,
// the store could not be saved).
inline constexpr int kExitFailed = 1;
// A file could not be read or holds a malformed line; also a wrong command line.
inline constexpr int kExitMalformed = 2;

// The seed of engine::Random when none is given, so that every run replays the same.
inline constexpr std::uint64_t kDefaultSeed = 1;

struct PlayOptions {
    SceneRegistrar registerScenes;
    std::string sceneName = "Game";
    // What `start boot` loads: the boot scene, which loads the game's scene itself.
    std::string bootSceneName = "Boot";
    // The network clock's server; empty: the scenario's `device time` answers instead.
    std::string timeUrl;
    // Without it the store lives in memory; with it the store is this file.
    std::optional<std::filesystem::path> savePath;
    std::uint64_t seed = kDefaultSeed;
    // Called with the engine after the last command, before the game shuts down (the desktop's
    // screenshot mode draws the final frame here).
    std::function<void(engine::Engine&)> atEnd;
    // Called with the engine after every frame played (a test draws each one).
    std::function<void(engine::Engine&)> eachFrame;
};

struct FileOutcome {
    int passed = 0;
    int failed = 0;
    // A command could not run and the rest of the file was skipped.
    bool stopped = false;
};

// Plays one scenario in a fresh engine. Failed expectations, notes and dumps go to `out`.
FileOutcome PlayScenario(const Scenario& scenario, const PlayOptions& options, std::ostream& out);

struct RunSummary {
    int passed = 0;
    int failed = 0;
    bool malformed = false;
    bool stopped = false;

    int ExitStatus() const;
};

// Reads, parses and plays each file in turn (a malformed one is reported and skipped), then
// prints "N passed, M failed".
RunSummary RunScenarioFiles(const std::vector<std::filesystem::path>& files, const PlayOptions& options,
                            std::ostream& out);

} // namespace sim
