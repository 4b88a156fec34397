#pragma once

// The command line of tollivar-sim, kept out of main() so the tests can run it in-process.

#include "GameSession.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace sim {

// The registrar of the scenes built from a data folder; an empty folder: the game's own.
using ScenesFromData = std::function<SceneRegistrar(const std::string& dataDir)>;

// Runs `tollivar-sim scenario FILE... [--save PATH] [--seed N] [--time-url URL]` or
// `tollivar-sim play --profile NAME... [--hours H] [--seed N] [--csv FILE] [--svg FILE] [--data DIR]
// [--save PATH]` with the given scenes and returns the exit status. Results go to `out`,
// command-line mistakes to `err`.
int RunSimCommandLine(int argc, const char* const* argv, const ScenesFromData& scenes, std::ostream& out,
                      std::ostream& err);

} // namespace sim
