#include "engine/LocalNotifications.h"

#include "engine/NotificationScheduler.h"
#include "engine/Platform.h"
#include "engine/ServiceSlot.h"
#include "engine/ServicesRuntime.h"

#include <algorithm>

namespace engine {

namespace {

struct NotificationState {
    ServiceSlot<NotificationBackend> backend;
    std::vector<LocalNotification> scheduled;
};

NotificationState& S() {
    static NotificationState state;
    return state;
}

NotificationBackend& Backend() {
    return S().backend.Get(platform::MakeNotificationBackend);
}

} // namespace

void LocalNotifications::GrantConsent() {
    Backend().SetConsent(true);
}
void LocalNotifications::RevokeConsent() {
    Backend().SetConsent(false);
}
bool LocalNotifications::consentGranted() {
    return Backend().consentGranted();
}
bool LocalNotifications::IsInitialized() {
    return ServicesRuntime::IsInitialized();
}

void LocalNotifications::Schedule(const LocalNotification& notification) {
    auto& list = S().scheduled;
    // A known category is overwritten in place and keeps its position; a new one goes to the end.
    auto same = std::find_if(list.begin(), list.end(),
                             [&](const LocalNotification& n) { return n.category == notification.category; });
    if (same != list.end()) {
        *same = notification;
    } else {
        list.push_back(notification);
    }
    Backend().Schedule(notification);
}

const std::vector<LocalNotification>& LocalNotifications::scheduled() {
    return S().scheduled;
}

std::shared_ptr<NotificationBackend>
LocalNotifications::SetBackend(std::shared_ptr<NotificationBackend> backend) {
    return S().backend.Swap(std::move(backend));
}

void LocalNotifications::Reset() {
    // Only the list is emptied; the backend and its consent stay.
    S().scheduled.clear();
}

void NotificationScheduler::ScheduleOneTime() {
    if (!LocalNotifications::IsInitialized()) {
        return;
    }
    // A copy, so the forced values don't change oneTime itself.
    LocalNotification n = oneTime;
    n.repeatSeconds = 0;
    n.badgeIncrement = 1;
    LocalNotifications::Schedule(n);
}

void NotificationScheduler::ScheduleRepeating() {
    if (!LocalNotifications::IsInitialized()) {
        return;
    }
    // Passed on as it is set: with repeatSeconds at 0 it would be shown once.
    LocalNotifications::Schedule(repeating);
}

} // namespace engine
