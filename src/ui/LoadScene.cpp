#include "ui/LoadScene.h"

#include "strings/Strings.h"

#include "core/GameLog.h"
#include "engine/Consent.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NativeAlert.h"
#include "engine/NotificationScheduler.h"
#include "engine/Prefs.h"
#include "engine/RatingPrompt.h"
#include "engine/ServicesRuntime.h"
#include "save/SavedKeys.h"
#include "ui/PrivacyConsent.h"

using engine::Log;
using engine::Prefs;

void LoadScene::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // Analytics waits for the player's consent (the consent panel starts it).
    if (!engine::ServicesRuntime::IsInitialized()) {
        engine::ServicesRuntime::Initialize();
    }
}

void LoadScene::Start() {
    // The game is on its way (a second request in the same frame, or a retry that was still
    // pending when the question was answered): nothing more to do.
    if (gameRequested_) {
        return;
    }
    if (Prefs::HasKey(keys::Notif)) {
        if (!Prefs::HasKey(keys::Privacy)) {
            Log::Info(gamelog::Boot, "privacy");
            engine::Consent::ShowDialog(true);
            return;
        }
        if (engine::RatingPrompt::CanRequestRating() && !engine::RatingPrompt::IsRatingRequestDisabled()) {
            Log::Info(gamelog::Boot, "show rating in 30s");
            StartCoroutine(WaitRaiting(ratingDelay));
        }
        gameRequested_ = true;
        engine::SceneManager::LoadScene(gameScene);
        return;
    }
    if (!engine::ServicesRuntime::IsInitialized()) {
        if (!IsRunning(retry_)) {
            retry_ = StartCoroutine(WaitInit());
        }
        return;
    }
    if (auto alert = engine::NativeAlert::Show(
            strings::Text("alert.notifications.title"), strings::Text("alert.notifications.message"),
            strings::Text("alert.notifications.allow"), strings::Text("alert.notifications.dontAllow"))) {
        alert->OnComplete([this, life = LifeToken()](int index) {
            if (*life) {
                OnAlertCompleteHandler(index);
            }
        });
    }
    Log::Info(gamelog::Boot, "NotifAndroid");
}

void LoadScene::OnAlertCompleteHandler(int buttonIndex) {
    if (buttonIndex == 0) {
        // Allowed here, unless the player already turned notifications off on the consent panel.
        const bool refused = engine::Consent::granted() &&
                             (engine::Consent::grantedKinds() & PrivacyConsent::Notifications) == 0;
        if (!refused) {
            engine::LocalNotifications::GrantConsent();
        }
        if (auto* scheduler = Scheduler()) {
            scheduler->ScheduleOneTime();
        }
    } else if (buttonIndex == 1) {
        engine::LocalNotifications::RevokeConsent();
    } else {
        return;
    }
    Prefs::SetInt(keys::Notif, 1);
    Start();
}

engine::Sequence LoadScene::WaitInit() {
    co_await engine::NextFrame{};
    co_await engine::WaitSeconds{2};
    Start();
}

engine::Sequence LoadScene::WaitRaiting(float seconds) {
    co_await engine::WaitSeconds{seconds};
    engine::RatingPrompt::RequestRating();
}

engine::NotificationScheduler* LoadScene::Scheduler() const {
    return GetComponent<engine::NotificationScheduler>();
}
