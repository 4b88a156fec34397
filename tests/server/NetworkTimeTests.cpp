/*
 * Checks the UTC text made from fixed instants while the process runs under a shifted local zone,
 * then puts the zone back.
 */
#include "NetworkTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {
using namespace std::chrono;

sys_time<milliseconds> At(year_month_day date, hours h, minutes m, seconds s, milliseconds ms = {}) {
    return sys_days{date} + h + m + s + ms;
}

TEST(FormatNetworkTime, PadsEveryFieldAndUsesUtc) {
    struct Case {
        sys_time<milliseconds> when;
        const char* text;
    };
    const Case cases[] = {
        {At(2024y / March / 7, 5h, 4min, 9s), "03-07-2024/05:04:09"},
        {At(2023y / December / 31, 23h, 59min, 59s, 999ms), "12-31-2023/23:59:59"}, // truncated, not rounded
        {At(2024y / January / 1, 0h, 0min, 0s), "01-01-2024/00:00:00"},
        {At(2024y / February / 29, 12h, 30min, 0s), "02-29-2024/12:30:00"},
    };
    // A local zone 14 hours ahead must not leak into the reply.
    const char* savedZone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = savedZone ? savedZone : "";
    // POSIX signs are reversed: -14 is ahead of UTC, so local time would turn 05:04:09 into
    // 19:04:09.
    setenv("TZ", "XYZ-14", 1);
    tzset();
    for (const Case& c : cases) {
        // EXPECT, not ASSERT, so a mismatch still reaches the restore below.
        EXPECT_EQ(server::FormatNetworkTime(c.when), c.text);
    }
    if (savedZone != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

} // namespace
