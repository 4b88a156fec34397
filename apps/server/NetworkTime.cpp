#include "NetworkTime.h"

#include <cstdio>

namespace server {

std::string FormatNetworkTime(std::chrono::system_clock::time_point now) {
    using namespace std::chrono;
    // UTC: no daylight-saving jump can fake an hour away, and a hosted clock cannot know the player's zone.
    const auto seconds = floor<std::chrono::seconds>(now);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss time{seconds - day};

    char text[40];
    std::snprintf(text, sizeof text, "%02u-%02u-%04d/%02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

} // namespace server
