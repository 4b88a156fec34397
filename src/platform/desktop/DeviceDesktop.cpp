// The desktop's consent and notification backends: the region from the locale and the time zone
// the system is set to, and a schedule of reminders that nothing shows (no system notifications).

#include "engine/Log.h"
#include "engine/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine::platform {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The locale messages are shown in, as the C library picks it.
std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (std::string value = Environment(name); !value.empty()) {
            return value;
        }
    }
    return "";
}

// "Europe/Paris": from TZ, /etc/timezone or the link /etc/localtime.
std::string SystemTimeZone() {
    std::string tz = Environment("TZ");
    if (!tz.empty()) {
        return tz[0] == ':' ? tz.substr(1) : tz;
    }
    std::ifstream file("/etc/timezone");
    if (std::getline(file, tz) && !tz.empty()) {
        return tz;
    }
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink("/etc/localtime", ec).string();
    const std::size_t at = target.find("zoneinfo/");
    return ec || at == std::string::npos ? "" : target.substr(at + 9);
}

class DesktopNotifications : public KeptNotifications {
public:
    void Schedule(const LocalNotification& notification) override {
        if (!told_) {
            told_ = true;
            Log::Info(logs::Platform,
                      "Notifications: this desktop has no system notifications; the reminder \"" +
                          notification.title + "\" is kept in the schedule only");
        }
    }

private:
    bool told_ = false;
};

} // namespace

std::shared_ptr<RegionBackend> MakeRegionBackend() {
    return std::make_shared<LocalRegion>(SystemLocale(), SystemTimeZone());
}

std::string DeviceLanguageCode() {
    return SystemLocale();
}

std::shared_ptr<NotificationBackend> MakeNotificationBackend() {
    return std::make_shared<DesktopNotifications>();
}

} // namespace engine::platform
