#pragma once

// The command line of tollivar-sim, kept out of main() so the tests can run it in-process.

#include "ScenarioPlayer.h"

#include <iosfwd>

namespace sim {

// Runs `tollivar-sim scenario FILE... [--save PATH] [--seed N] [--time-url URL]` with the given scenes and
// returns the exit status. Results go to `out`, command-line mistakes to `err`.
int RunSimCommandLine(int argc, const char* const* argv, const SceneRegistrar& registerScenes,
                      std::ostream& out, std::ostream& err);

} // namespace sim
