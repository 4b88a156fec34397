#pragma once

#include "engine/Component.h"
#include "engine/Consent.h"

namespace engine {
class Canvas;
class ConsentToggle;
} // namespace engine

// The consent panel of the boot scene: starts the region check, shows the panel when the device
// is in the European Economic Area (or the region cannot be told) and settles consent, at once or
// when the player confirms, then lets the boot go on.
class PrivacyConsent : public engine::Component {
public:
    // The kinds of data use the player can leave on; bit 1 is reserved and no switch changes it.
    enum PrivacyEnum : int { Notifications = 2, Analytics = 4 };
    static constexpr int kAll = 7;

    engine::ConsentToggle* NotificationsToggle = nullptr;
    int _privacyEnumState = kAll;
    inline static bool showEEA = false;
    engine::Canvas* canvas = nullptr;

    void Awake() override;

    static void Check();
    static void CheckEEARegionCallback(engine::RegionStatus status);
    void ValidateConsent();
    void Hide();
    void Toggle(bool state, unsigned kind);

    std::string_view TypeName() const override { return "PrivacyConsent"; }
};
