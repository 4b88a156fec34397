#include "economy/ShopManagert.h"

#include "strings/Strings.h"

#include "core/NumberFormat.h"
#include "core/ValueText.h"
#include "economy/BonusManager.h"
#include "economy/RowDelay.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"
#include "sound/GameSounds.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>

using engine::Prefs;

namespace {

// A money chest is worth this many boss rewards.
constexpr float kBossRewardsAChest = 5;
// The boosters a chest draws from, in the order of the pictures under BonusSpawn's child 1.

// The sum, staying a valid count for a save that already holds nearly the largest one.
int AddCapped(int stock, int more) {
    return stock > INT_MAX - more ? INT_MAX : stock + more;
}

// The units a booster chest gives: the helicopter's multiplier cut to a whole number, or 1 without
// it. A chest that was paid for gives at least one, and a strange saved multiplier no more than
// the cap.
int ChestAmount() {
    const float multiplier = Prefs::GetFloat(keys::InfluenceMultiplierIchest);
    if (!(multiplier > 0)) {
        return 1;
    }
    const float whole =
        std::trunc(std::min(multiplier, static_cast<float>(ShopManagert::kMostBoostersAChest)));
    return std::max(1, static_cast<int>(whole));
}

engine::Button* ButtonOf(engine::GameObject& row) {
    engine::GameObject* buy = row.childAt(0);
    return buy ? buy->GetComponent<engine::Button>() : nullptr;
}

void PlayBurst(engine::GameObject& row) {
    engine::GameObject* fx = row.Find("UIFx");
    if (engine::GameObject* burst = fx ? fx->childAt(0) : nullptr) {
        if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) {
            particles->Play();
        }
    }
}

} // namespace

void ShopManagert::Start() {
    Check();
}

void ShopManagert::Check() {
    if (isChest && !isBooster) {
        gainmoneyChest = Prefs::GetFloat(keys::GainBoss) * kBossRewardsAChest;
        // A reward scale near the largest float would make the chest worth more than any wallet.
        if (!std::isfinite(gainmoneyChest)) {
            gainmoneyChest = FLT_MAX;
        }
        if (descText) {
            descText->text =
                strings::Text("shop.MoneyChest.description", {{"amount", ValueText::Adapt(gainmoneyChest)}});
        }
        return;
    }
    if (pUpgrade && Prefs::GetInt(keys::ShopUpgrade(variableName)) == 1) {
        engine::GameObject& row = gameObject();
        if (engine::Button* button = ButtonOf(row)) {
            button->interactable = false;
        }
        engine::GameObject* buy = row.childAt(0);
        engine::GameObject* icon = buy ? buy->childAt(0) : nullptr;
        engine::GameObject* label = buy ? buy->childAt(1) : nullptr;
        if (icon && label) {
            icon->SetActive(false);
            if (auto* text = label->GetComponent<engine::Text>()) {
                text->text = strings::Text("row.max");
            }
        }
    }
}

bool ShopManagert::Pay() {
    const int rubies = Prefs::GetInt(keys::Ruby);
    if (rubies < rubyNeed) {
        return false;
    }
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    Prefs::SetInt(keys::Ruby, rubies - rubyNeed);
    PlayBurst(gameObject());
    GameSounds::Play(GameSound::Buy);
    return true;
}

void ShopManagert::Buy(engine::Button& b) {
    if (isChest && !isBooster) {
        if (!Pay()) {
            return;
        }
        OpenMoneyChest();
    } else if (isChest) {
        if (!Pay()) {
            return;
        }
        OpenBoosterChest(b);
    } else if (pUpgrade) {
        if (!Pay()) {
            return;
        }
        Prefs::SetInt(keys::ShopUpgrade(variableName), 1);
    } else {
        return;
    }
    Prefs::Save();
    if (UIManager* ui = UIManager::Instance()) {
        ui->RefreshRuby();
    }
    Check();
}

void ShopManagert::OpenMoneyChest() {
    Prefs::SetFloat(keys::AchievementStateChest, Prefs::GetFloat(keys::AchievementStateChest) + 1);
    // Paid straight into the wallet: the shop's double-money upgrade does not double it.
    Prefs::SetFloat(keys::Money, Prefs::GetFloat(keys::Money) + gainmoneyChest);
    if (UIManager* ui = UIManager::Instance()) {
        ui->RefreshMoney();
    }
}

void ShopManagert::OpenBoosterChest(engine::Button& b) {
    GrantBooster();
    b.interactable = false;
    // These wait on the game manager: closing the shop during the animation must not leave the
    // animation on screen or the button disabled for good.
    AfterEvenIfHidden(kChestPulseSeconds, [] { engine::Haptics::Pulse(engine::HapticKind::Heavy); });
    engine::WeakRef<engine::GameObject> spawn(BonusSpawn);
    AfterEvenIfHidden(kChestSeconds, [spawn] {
        if (engine::GameObject* panel = spawn.Get()) {
            panel->SetActive(false);
        }
    });
    engine::WeakRef<engine::Button> button(&b);
    AfterEvenIfHidden(kChestSeconds, [button] {
        if (engine::Button* again = button.Get()) {
            again->interactable = true;
        }
    });
}

void ShopManagert::GrantBooster() {
    engine::GameObject* pictures = nullptr;
    if (BonusSpawn) {
        BonusSpawn->SetActive(true);
        if (auto* animator = BonusSpawn->GetComponent<engine::Animator>()) {
            animator->Play("BonusSpawn");
        }
        pictures = BonusSpawn->childAt(1);
        for (std::size_t i = 0; pictures && i < pictures->childCount(); ++i) {
            pictures->child(i).SetActive(false);
        }
    }
    const int k = engine::Random::Range(0, static_cast<int>(keys::kBoosters.size()));
    const int amount = ChestAmount();
    const auto index = static_cast<std::size_t>(k);
    if (engine::GameObject* picture = pictures ? pictures->childAt(index) : nullptr) {
        picture->SetActive(true);
        if (engine::GameObject* label = picture->childAt(1)) {
            if (auto* text = label->GetComponent<engine::Text>()) {
                text->text = std::string("+").append(FormatFixed(amount, 0));
            }
        }
    }
    const std::string stock = keys::BonusCount(keys::kBoosters[index]);
    Prefs::SetInt(stock, AddCapped(Prefs::GetInt(stock), amount));
    if (BonusManager* bonus = BonusManager::Instance()) {
        bonus->CheckBonus();
    }
}
