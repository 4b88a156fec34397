// The server's listening socket, opened by us rather than by the HTTP library so that a port already in
// use is a clear error and the queue of pending connections is as long as the system allows.
#pragma once

#include "HttpMessage.h"

#include <string>

namespace server {

struct ListenSocket {
    FileDescriptor fd;
    int port = 0; // the port bound (the one picked when 0 was asked for)
    bool ipv6 = false;
};

// Binds host:port (port 0 picks a free one) and listens. On failure returns a socket without fd and
// sets error to one line that names the address and the cause.
ListenSocket Listen(const std::string& host, int port, std::string& error);

// The longest listen queue the system grants (net.core.somaxconn).
int SystemListenBacklog();

} // namespace server
