// The routes of the game's server: the network clock and the web page's files.
#pragma once

#include "HttpMessage.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace server {

// Where the game asks for the network time.
inline constexpr const char* kTimePath = "/time";

using Clock = std::function<std::chrono::system_clock::time_point()>;

// Answers GET and HEAD: kTimePath with the network time, anything else with a file under root (which must
// come from CanonicalRoot). Every other method gets 405. A refused path's
// response carries a line for the log.
HttpResponse HandleRequest(const HttpRequest& request, const std::filesystem::path& root, const Clock& clock);

// The address a browser on this machine opens for a server bound to host:port
// ("0.0.0.0" becomes 127.0.0.1, IPv6 addresses get brackets).
std::string AddressToOpen(const std::string& host, int port);

} // namespace server
