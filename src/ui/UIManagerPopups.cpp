// The menu controller's reward pop-ups: the offline earnings, worth the current step's goal for
// every five hours away (the network clock measures them), and the daily gift of five times the
// level's reward scale and 100 rubies. Each shows its amount and pays it once, when claimed.
#include "core/GameLog.h"
#include "core/NumberFormat.h"
#include "core/ValueText.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "save/SaveVault.h"
#include "save/SavedKeys.h"
#include "sound/GameSounds.h"
#include "ui/UIManager.h"

#include "strings/Strings.h"

#include <climits>
#include <string>

using engine::Prefs;

namespace {

// Money for each hour the network clock measured away, in step goals.
constexpr float kStepGoalsPerHour = 5;
constexpr float kGiftRewardScales = 5;
constexpr int kGiftRubies = 100;
constexpr float kClaimFxSeconds = 2.5f;

void Show(engine::GameObject* popup, bool shown) {
    if (popup) {
        popup->SetActive(shown);
    }
}

void SetText(engine::Text* label, const std::string& text) {
    if (label) {
        label->text = text;
    }
}

// Offline rewards of this many hours or more get a restore point before they are paid.
constexpr float kRestorePointHours = 2.0f;

} // namespace

void UIManager::OpenDailyReward() {
    if (engine::Network::reachability() == engine::Reachability::NotReachable) {
        return;
    }
    Show(DailyReward, true);
    const float hours = Prefs::GetFloat(keys::TotalHours);
    // A big reward is a moment a player may regret (claimed twice on two devices, a clock set
    // forward): the game as it stands is kept first.
    if (hours >= kRestorePointHours) {
        if (save::SaveVault* vault = save::SaveVault::Current()) {
            vault->MakeRestorePoint(save::kReasonOffline);
        }
    }
    const float f =
        Prefs::HasKey(keys::TotalHours) && kStepGoalsPerHour * hours > 0 ? kStepGoalsPerHour * hours : 1;
    engine::Log::Info(gamelog::Ui, "TotalHours" + ShortestFloat(f));
    // The hours are used up: until the clock measures again, an opening counts five hours' worth.
    Prefs::SetFloat(keys::TotalHours, 1);
    const float m = Prefs::GetFloat(keys::InfluenceMultiplierIOutOfGame);
    const float a = m > 0 ? (f * Prefs::GetFloat(keys::MoneyNeed)) * m : f * Prefs::GetFloat(keys::MoneyNeed);
    const std::string shown = ValueText::Adapt(a);
    SetText(amountReward, shown);
    SetText(RewardText, strings::Text("popup.welcomeBack.earned", {{"amount", shown}}));
    dailyRewardAmount = a;
}

void UIManager::WriteRewardTexts() {
    if (dailyRewardAmount > 0) {
        SetText(RewardText,
                strings::Text("popup.welcomeBack.earned", {{"amount", ValueText::Adapt(dailyRewardAmount)}}));
    }
}

void UIManager::ClaimDailyReward() {
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    Show(DailyReward, false);
    SpawnClaimFX();
    // Straight into the wallet: the shop's money doubler is for stage rewards only.
    Prefs::SetFloat(keys::Money, Prefs::GetFloat(keys::Money) + dailyRewardAmount);
    dailyRewardAmount = 0;
    RefreshMoney();
}

void UIManager::OpenPremiumDailyReward() {
    Prefs::SetInt(keys::DailyAlert, 0);
    Show(PremiumDailyReward, true);
    const float g = kGiftRewardScales * Prefs::GetFloat(keys::GainBoss);
    SetText(premiumAmountReward, ValueText::Adapt(g));
    premiumDailyRewardAmount = g;
}

void UIManager::ClaimPremiumDailyReward() {
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    Show(PremiumDailyReward, false);
    SpawnClaimFX();
    Prefs::SetFloat(keys::Money, Prefs::GetFloat(keys::Money) + premiumDailyRewardAmount);
    const int rubies = Prefs::GetInt(keys::Ruby);
    // A ruby count at the top of the integers stays there rather than wrapping round.
    Prefs::SetInt(keys::Ruby, rubies <= INT_MAX - kGiftRubies ? rubies + kGiftRubies : INT_MAX);
    premiumDailyRewardAmount = 0;
    RefreshMoney();
    RefreshRuby();
}

// The claim's sound and its burst in the middle of the canvas, gone once the burst is over.
void UIManager::SpawnClaimFX() {
    GameSounds::Play(GameSound::Claim);
    if (!ClaimFX || !CanvasMenu) {
        return;
    }
    engine::GameObject& fx = engine::Instantiate(*ClaimFX, &CanvasMenu->transform());
    fx.transform().SetLocalPosition({0, 0, 0});
    engine::Destroy(fx, kClaimFxSeconds);
}

bool UIManager::PanelOverMenu() const {
    for (engine::GameObject* panel : {DailyReward, PremiumDailyReward, InfluenceConverter}) {
        if (panel && panel->activeSelf()) {
            return true;
        }
    }
    return false;
}
