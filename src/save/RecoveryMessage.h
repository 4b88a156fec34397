#pragma once

// The words a player reads after a save could not be read at start.

#include <cstdint>
#include <string>

namespace save {

// "Your save could not be read. The game from 14:05, 3 minutes earlier, was restored. The damaged
// copy was kept." `madeAt` and `now` are Unix seconds; the time is the device's local time.
std::string RestoredMessage(std::int64_t madeAt, std::int64_t now, bool copyKept);
// When only the checksum failed and no restore point could be read: the save was loaded as it is.
std::string LoadedAsItIsMessage(bool copyKept);
// When nothing readable was left: the game starts afresh.
std::string StartedAfreshMessage(bool copyKept);

// "14:05" in the device's local time.
std::string LocalClockText(std::int64_t unixSeconds);
// "3 minutes", "1 minute", "less than a minute", "2 hours", "3 days".
std::string HowLongText(std::int64_t seconds);

} // namespace save
