#include "save/RecoveryMessage.h"

#include <ctime>

namespace save {

namespace {

std::string Count(std::int64_t n, const char* unit) {
    return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
}

std::string CopyWords(bool copyKept) {
    return copyKept ? " The damaged copy was kept." : " The damaged copy could not be kept.";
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
        return "less than a minute";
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
    return "Your save could not be read. The game from " + LocalClockText(madeAt) + ", " + HowLongText(ago) +
           " earlier, was restored." + CopyWords(copyKept);
}

std::string LoadedAsItIsMessage(bool copyKept) {
    return std::string("Your save did not pass its check and no restore point could be read, so it was "
                       "loaded as it is.") +
           (copyKept ? " A copy was kept." : "");
}

std::string StartedAfreshMessage(bool copyKept) {
    return "Your save could not be read and no restore point was left, so a new game begins." +
           CopyWords(copyKept);
}

} // namespace save
