#include "economy/AchievementManager.h"

#include "core/PlayStatistics.h"
#include "core/ValueText.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"
#include "sound/GameSounds.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <climits>
#include <string_view>

using engine::Prefs;

namespace {

// The caption of each achievement and its description around the goal.
struct AchievementText {
    std::string_view name;
    std::string_view caption;
    std::string_view before;
    std::string_view after;
};

constexpr AchievementText kTexts[] = {
    {"Upgrade", "The Boss", "Upgrade character ", " times"},
    {"Tap", "Crazy Tap", "Tap ", " times"},
    {"Denomination", "King of the bills", "Complete ", " denomination upgrade"},
    {"Fire", "Fireman", "Set ", " stages on fire"},
    {"Throw", "Rich Man", "Throw ", " cash per second"},
    {"Chest", "Chest Master", "Open ", " money chest"},
    {"Location", "Location", "Unlock ", " new location"},
    {"BillsGunBonus", "Money Throw", "Use ", " times Money Throw Bonus"},
    {"MoneyRainBonus", "Money Rain", "Use ", " times Money Rain Bonus"},
    {"Battle", "King of the battle", "Win ", " battle"},
};

const AchievementText* TextFor(std::string_view name) {
    for (const AchievementText& text : kTexts) {
        if (text.name == name) {
            return &text;
        }
    }
    return nullptr;
}

void Paint(engine::GameObject* star, engine::Color colour) {
    if (engine::GameObject* light = star ? star->childAt(0) : nullptr) {
        if (auto* image = light->GetComponent<engine::Image>()) {
            image->color = colour;
        }
    }
}

} // namespace

bool AchievementManager::Knows(std::string_view name) {
    return TextFor(name) != nullptr;
}

int AchievementManager::RewardFor(int level) {
    switch (level) {
    case 0:
        return 1;
    case 1:
        return 5;
    case 2:
        return 10;
    case 3:
        return 16;
    case 4:
        return 30;
    case 5:
        return 50;
    default:
        return 16;
    }
}

float AchievementManager::GoalAt(int level) const {
    if (mult.empty()) {
        return 0;
    }
    // A saved level past the list (a store written by hand) keeps the last goal.
    return mult[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(mult.size()) - 1))];
}

void AchievementManager::Refresh() {
    if (!Prefs::HasKey(keys::AchievementGoal(variableName))) {
        Prefs::SetFloat(keys::AchievementGoal(variableName), GoalAt(0));
    }
    achievementGoal = Prefs::GetFloat(keys::AchievementGoal(variableName));
    achievementState = Prefs::GetFloat(keys::AchievementState(variableName));
    achievementLevel = Prefs::GetInt(keys::AchievementLevel(variableName));
    rewardAmount = RewardFor(achievementLevel);
    if (const AchievementText* text = TextFor(variableName)) {
        if (Titre) {
            Titre->text = std::string(text->caption);
        }
        if (descText) {
            descText->text = Description();
        }
    }
    const bool reached = achievementState >= achievementGoal;
    if (reached) {
        achievementState = achievementGoal; // shown full, the excess stays in the store
    }
    LightStars(reached);
    SetClaimable(reached && achievementLevel < kLastLevel);
    if (RewardText) {
        RewardText->gameObject().SetActive(achievementLevel < kLastLevel);
        RewardText->text = "Reward : " + std::to_string(rewardAmount);
    }
    if (ProgressText) {
        ProgressText->text = ValueText::Adapt(achievementState) + "/" + ValueText::Adapt(achievementGoal);
    }
    if (BarrFill) {
        BarrFill->fillAmount = achievementGoal > 0 ? achievementState / achievementGoal : 1.0f;
    }
}

std::string AchievementManager::Description() const {
    const AchievementText* text = TextFor(variableName);
    return std::string(text->before).append(ValueText::Adapt(achievementGoal)).append(text->after);
}

// The claimed levels' stars, and the one of the reward waiting to be claimed. The others are put
// out: a counter that went back down (the location after a full reset) leaves no star waiting.
void AchievementManager::LightStars(bool waiting) {
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        const auto index = static_cast<long long>(i);
        const bool lit = index < achievementLevel || (waiting && index == achievementLevel);
        Paint(Stars[i], lit ? engine::Color::White() : StarOffColor);
    }
}

void AchievementManager::SetClaimable(bool claimable) {
    engine::GameObject& row = gameObject();
    engine::GameObject* claim = row.childAt(0);
    if (!claim) {
        return;
    }
    engine::GameObject& button = *claim;
    if (auto* click = button.GetComponent<engine::Button>()) {
        click->interactable = claimable;
    }
    if (engine::GameObject* labelObject = achievementLevel >= kLastLevel ? button.childAt(0) : nullptr) {
        if (auto* label = labelObject->GetComponent<engine::Text>()) {
            label->text = "MAX";
        }
    }
}

void AchievementManager::Claim() {
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    const int rubies = Prefs::GetInt(keys::Ruby);
    const int claimed = rubies > INT_MAX - rewardAmount ? INT_MAX : rubies + rewardAmount;
    Prefs::SetInt(keys::Ruby, claimed);
    PlayStatistics::CountRubiesEarned(claimed - rubies);
    if (engine::GameObject* fx = gameObject().Find("UIFx");
        engine::GameObject* burst = fx ? fx->childAt(0) : nullptr) {
        if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) {
            particles->Play();
        }
    }
    GameSounds::Play(GameSound::Claim);
    achievementLevel = achievementLevel < INT_MAX ? achievementLevel + 1 : achievementLevel;
    Prefs::SetInt(keys::AchievementLevel(variableName), achievementLevel);
    achievementGoal = GoalAt(achievementLevel);
    Prefs::SetFloat(keys::AchievementGoal(variableName), achievementGoal);
    if (UIManager* ui = UIManager::Instance()) {
        ui->RefreshRuby();
    }
    Refresh();
}
