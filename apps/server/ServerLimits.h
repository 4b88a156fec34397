// The limits that keep one client or many from taking the server down.
#pragma once

#include <chrono>
#include <cstddef>

namespace server {

// One thread per core, at least 2 and at most 8: past that the loopback and the clients are the limit.
unsigned DefaultThreads();

struct ServerLimits {
    unsigned maxConnections = 1000;               // in all; a new one past it takes the slot of the oldest
                                                  // unfinished request head, or is answered 503 at once
    unsigned maxConnectionsPerAddress = 64;       // from one client address
    std::chrono::milliseconds headTimeout{10000}; // a request head, from the connection opening or the
                                                  // previous response ending, however it trickles in
    std::chrono::milliseconds sendTimeout{60000}; // a response, from its request head
    unsigned idleSeconds = 10;                    // no byte either way
    size_t maxHeaders = 64;                       // header lines in one request
    size_t maxHeadBytes = 16 * 1024;              // request line and headers
    unsigned logLinesPerSecond = 10;              // past it, lines are counted and summed up once a second
    unsigned threads = DefaultThreads();
};

} // namespace server
