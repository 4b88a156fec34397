#include "save/RecoveryMessage.h"

#include "strings/Strings.h"

#include <ctime>

namespace save {

namespace {

// "%n minute" or "%n minutes": the table's form for one or for more.
std::string Count(std::int64_t n, const std::string& unit) {
    return strings::Text("recovery.ago." + unit + (n == 1 ? "" : "s"), {{"n", std::to_string(n)}});
}

std::string CopyWords(bool copyKept) {
    return strings::Text(copyKept ? "recovery.copyKept" : "recovery.copyLost");
}

} // namespace

std::string LocalClockText(std::int64_t unixSeconds) {
    const std::time_t when = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&when, &local);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%H:%M", &local);
    return buffer;
}

std::string HowLongText(std::int64_t seconds) {
    if (seconds < 60) {
        return strings::Text("recovery.ago.underAMinute");
    }
    const std::int64_t minutes = seconds / 60;
    if (minutes < 120) {
        return Count(minutes, "minute");
    }
    const std::int64_t hours = minutes / 60;
    if (hours < 48) {
        return Count(hours, "hour");
    }
    return Count(hours / 24, "day");
}

std::string RestoredMessage(std::int64_t madeAt, std::int64_t now, bool copyKept) {
    const std::int64_t ago = now > madeAt ? now - madeAt : 0;
    return strings::Text(
        "recovery.restored",
        {{"time", LocalClockText(madeAt)}, {"ago", HowLongText(ago)}, {"copy", CopyWords(copyKept)}});
}

std::string LoadedAsItIsMessage(bool copyKept) {
    return strings::Text(copyKept ? "recovery.loadedAsItIs.copyKept" : "recovery.loadedAsItIs");
}

std::string StartedAfreshMessage(bool copyKept) {
    return strings::Text("recovery.startedAfresh", {{"copy", CopyWords(copyKept)}});
}

} // namespace save
