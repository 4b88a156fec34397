#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Local reminders the device shows at a time of its own, without a server. Nothing is shown
// unless the player's consent for notifications was granted.

struct LocalNotification {
    std::string title;
    std::string subtitle;
    std::string message;
    // One reminder of a category at a time: scheduling again replaces it.
    std::string category;
    double delaySeconds = 0;
    // 0: shown once; otherwise shown again every so many seconds.
    double repeatSeconds = 0;
    // Added to the app's badge number when it is shown.
    int badgeIncrement = 0;
};

class NotificationBackend {
public:
    virtual ~NotificationBackend() = default;
    virtual void SetConsent(bool granted) = 0;
    virtual bool consentGranted() = 0;
    // Replaces the reminder of the same category.
    virtual void Schedule(const LocalNotification& notification) = 0;
};

class LocalNotifications {
public:
    static void GrantConsent();
    static void RevokeConsent();
    static bool consentGranted();
    // The service runs inside the device-services runtime: ready once that is.
    static bool IsInitialized();
    static void Schedule(const LocalNotification& notification);
    // What is scheduled now, one a category, in the order the categories first came.
    static const std::vector<LocalNotification>& scheduled();

    // Installs a backend (null: the platform's) and returns the one it replaces.
    static std::shared_ptr<NotificationBackend> SetBackend(std::shared_ptr<NotificationBackend> backend);
    // Forgets the schedule (tests, the runner between scenarios).
    static void Reset();
};

// Keeps the consent and the schedule and shows nothing: for platforms without system
// notifications (the desktop), and for tests.
class KeptNotifications : public NotificationBackend {
public:
    void SetConsent(bool granted) override { granted_ = granted; }
    bool consentGranted() override { return granted_; }
    void Schedule(const LocalNotification&) override {}

private:
    bool granted_ = false;
};

} // namespace engine
