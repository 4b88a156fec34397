#include "ui/PrivacyConsent.h"

#include "core/GameLog.h"
#include "engine/Analytics.h"
#include "engine/Engine.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "engine/NotificationScheduler.h"
#include "engine/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ConsentToggle.h"
#include "save/SavedKeys.h"
#include "ui/LoadScene.h"

using engine::Log;
using engine::Prefs;

namespace {

// The boot's object, kept across scene loads once it woke.
engine::GameObject* FindLoadScene() {
    engine::Engine& e = engine::Engine::Current();
    if (engine::GameObject* kept = e.persistentScene().FindByName("LoadScene")) {
        return kept;
    }
    // LoadScene::Awake moves the object to the persistent scene, so until that has run it is found
    // in the active one.
    return e.activeScene() ? e.activeScene()->FindByName("LoadScene") : nullptr;
}

} // namespace

void PrivacyConsent::Awake() {
    canvas = GetComponent<engine::Canvas>();
    const int isFirstTime = Prefs::GetInt(keys::IsFirstTime);
    // Each start asks afresh: only this start's answer may show the panel.
    showEEA = false;
    Check();
    // A later start keeps what the player chose the first time.
    _privacyEnumState =
        isFirstTime != 0 && Prefs::HasKey(keys::Consents) ? (Prefs::GetInt(keys::Consents) & kAll) : kAll;
    if (NotificationsToggle) {
        NotificationsToggle->isOn = (_privacyEnumState & Notifications) != 0;
        NotificationsToggle->AddListener([this](bool state, unsigned kind) { Toggle(state, kind); });
    }
    if (isFirstTime != 0 || !showEEA) {
        ValidateConsent();
    } else if (canvas) {
        canvas->SetEnabled(true);
    }
}

void PrivacyConsent::Check() {
    engine::Consent::CheckRegion(
        {engine::RegionCheckMethod::NetworkCountry, engine::RegionCheckMethod::OnlineLookup,
         engine::RegionCheckMethod::DeviceLocale, engine::RegionCheckMethod::DeviceTimeZone},
        CheckEEARegionCallback);
}

void PrivacyConsent::CheckEEARegionCallback(engine::RegionStatus status) {
    switch (status) {
    case engine::RegionStatus::NotInRegion:
        Log::Info(gamelog::Boot, "We're not in EEA region!");
        showEEA = false;
        break;
    case engine::RegionStatus::InRegion:
        Log::Info(gamelog::Boot, "We're in EEA region!");
        showEEA = true;
        break;
    case engine::RegionStatus::Undetermined:
        showEEA = true;
        Log::Info(gamelog::Boot, "Result is Unknown: couldn't determine if we're in EEA region or not.");
        break;
    }
}

void PrivacyConsent::ValidateConsent() {
    Prefs::SetInt(keys::Privacy, 1);
    engine::GameObject* boot = FindLoadScene();
    if (LoadScene* load = boot ? boot->GetComponent<LoadScene>() : nullptr) {
        load->Start();
    } else {
        Log::Error(gamelog::Boot, "The consent is settled but no object \"LoadScene\" goes on with the boot");
    }
    if (auto* scheduler = boot ? boot->GetComponent<engine::NotificationScheduler>() : nullptr) {
        scheduler->ScheduleRepeating();
    }
    Prefs::SetInt(keys::Privacy, 1);
    Prefs::SetInt(keys::IsFirstTime, 1);
    Prefs::SetInt(keys::Consents, _privacyEnumState);
    Prefs::Save();
    // Granted as the player chose: a kind switched off is not granted.
    engine::Consent::Grant(static_cast<unsigned>(_privacyEnumState));
    if ((_privacyEnumState & Notifications) == 0) {
        engine::LocalNotifications::RevokeConsent();
    }
    if ((_privacyEnumState & Analytics) != 0) {
        engine::Analytics::Initialize();
    }
    gameObject().SetActive(false);
}

void PrivacyConsent::Hide() {
    engine::Consent::Grant(static_cast<unsigned>(_privacyEnumState));
    engine::Destroy(gameObject());
}

// Each kind is one bit: with the mask at 7, switching Notifications (2) off gives 5, for which
// ValidateConsent revokes them; switching it on again gives 7.
void PrivacyConsent::Toggle(bool state, unsigned kind) {
    if (state) {
        _privacyEnumState |= static_cast<int>(kind);
    } else {
        _privacyEnumState &= ~static_cast<int>(kind);
    }
}
