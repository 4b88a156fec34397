// The network clock's reply: the game reads the day number and the time of day from it.
#pragma once

#include <chrono>
#include <string>

namespace server {

// "MM-DD-YYYY/HH:MM:SS" in UTC, every field zero-padded, nothing after the seconds. The game splits it at
// "/", the date at "-" (second field: the day) and the time at ":".
std::string FormatNetworkTime(std::chrono::system_clock::time_point now);

} // namespace server
