#pragma once

#include "engine/Component.h"
#include "engine/LocalNotifications.h"

namespace engine {

// The notification service's scene component: the two reminders of the game, set in the scene,
// scheduled on request. It schedules nothing while the notification service is not initialised.
class NotificationScheduler : public Component {
public:
    // Shown once after its delay; raises the app's badge number by one.
    LocalNotification oneTime;
    // Shown after its first delay, then again at its repeat interval.
    LocalNotification repeating;

    void ScheduleOneTime();
    void ScheduleRepeating();

    std::string_view TypeName() const override { return "NotificationScheduler"; }
};

} // namespace engine
