#pragma once

#include "engine/Consent.h"
#include "engine/LocalNotifications.h"

#include <memory>

// The platform's own consent and notification backends: DeviceDesktop.cpp or DeviceWeb.cpp, one
// per build.
namespace engine::platform {

std::shared_ptr<RegionBackend> MakeRegionBackend();
std::shared_ptr<NotificationBackend> MakeNotificationBackend();

} // namespace engine::platform
