#include "economy/AchievementManager.h"

#include "strings/Strings.h"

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

// The achievements the rows know; each has its title ("achievement.<name>.title") and its
// description around the goal ("achievement.<name>.description", its "%goal") in the string tables.
struct AchievementText {
    std::string_view name;
};

constexpr AchievementText kTexts[] = {
    {"Upgrade"}, {"Tap"},      {"Denomination"},  {"Fire"},           {"Throw"},
    {"Chest"},   {"Location"}, {"BillsGunBonus"}, {"MoneyRainBonus"}, {"Battle"},
};

std::string TextKey(std::string_view name, std::string_view part) {
    return std::string("achievement.").append(name).append(".").append(part);
}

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

// The five claims from level 0 to 4 pay 1 + 5 + 10 + 16 + 30 = 62 rubies. From level 5 on, Refresh
// hides the reward text and disables the button.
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
    // An empty list must leave here: the clamp below would get an upper bound of -1, under its
    // lower bound of 0, which is undefined.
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
            Titre->text = strings::Text(TextKey(text->name, "title"));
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
        RewardText->text = strings::Text("achievements.reward", {{"amount", std::to_string(rewardAmount)}});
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
    return strings::Text(TextKey(text->name, "description"), {{"goal", ValueText::Adapt(achievementGoal)}});
}

// The claimed levels' stars, and the one of the reward waiting to be claimed. The others are put
// out: a counter that went back down (the location after a full reset) leaves no star waiting.
void AchievementManager::LightStars(bool waiting) {
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        const auto index = static_cast<long long>(i);
        // At level 2, indexes 0 and 1 are lit, and index 2 as well while a reward is waiting.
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
            label->text = strings::Text("row.max");
        }
    }
}

void AchievementManager::Claim() {
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    const int rubies = Prefs::GetInt(keys::Ruby);
    Prefs::SetInt(keys::Ruby, rubies > INT_MAX - rewardAmount ? INT_MAX : rubies + rewardAmount);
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
