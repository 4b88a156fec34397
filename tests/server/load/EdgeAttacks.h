// The attacks on the server's edges, each against a server at its default settings: a slowloris from many
// addresses while a normal client asks, connections past the cap, a symlink swapped in while its file is
// asked for, a flood of refused requests against the log, and heads framed more than one way.
#pragma once

#include "LoadServer.h"

#include <string>

namespace loadtest {

struct EdgeOptions {
    std::string server;
    double slowlorisSeconds = 3; // the many-address slowloris
    double floodSeconds = 1.5;   // the flood of refused requests, and the symlink swapping
};

// Prints the figures and adds what must hold to checks.
void RunEdgeAttacks(const EdgeOptions& options, Checks& checks);

} // namespace loadtest
