#include "economy/UpgradeManger.h"

#include "strings/Strings.h"

#include "components/LongClickButton.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/ValueText.h"
#include "economy/UpgradeRules.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"
#include "sound/GameSounds.h"
#include "ui/TutoManager.h"
#include "ui/UIManager.h"
#include "utility/ExtMono.h"

#include <climits>
#include <cmath>
#include <string_view>

using engine::Prefs;

namespace {

// The influence multiplier of a property kind; 0 or less means none was bought.
float Multiplier(std::string_view property, float value) {
    if (property.empty()) {
        return value;
    }
    const float m = Prefs::GetFloat(keys::InfluenceMultiplier(property));
    return m > 0 ? value * m : value;
}

// A ruby item is finished at five levels.
constexpr int kRubyMaxLevel = 5;
// An item moves up a class every this many levels.
constexpr int kLevelsPerClass = 25;
constexpr float kCelebrationSeconds = 4;

// One more, staying a valid number for a save that already holds the largest one.
int OneMore(int value) {
    return value < INT_MAX ? value + 1 : value;
}

void PlayParticles(engine::GameObject* holder) {
    if (engine::GameObject* burst = holder ? holder->childAt(0) : nullptr) {
        if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) {
            particles->Play();
        }
    }
}

} // namespace

void UpgradeManger::Start() {
    Player = GameManager::Instance() ? GameManager::Instance()->Player : nullptr;
    const ItemRule& rule = RuleFor(variableName, isBonus);
    levelNeed = static_cast<int>(transform().GetSiblingIndex());
    if (isBonus && rule.rubyLevelNeed > 0) {
        levelNeed = rule.rubyLevelNeed;
    }
    if (Prefs::GetInt(keys::Level) >= levelNeed && Prefs::GetInt(ClassKey()) <= 0) {
        Prefs::SetInt(ClassKey(), 1);
    }
    if (Prefs::GetFloat(keys::ItemValue(variableName)) <= 0) {
        SeedFirstValue(rule);
        if (variableName == keys::item::MoneyRain) {
            engine::Log::Info(gamelog::Economy, "moenyrain value set");
        }
        Prefs::SetFloat(keys::ItemValue(variableName), moneyValue);
    }
    Refresh();
}

void UpgradeManger::SeedFirstValue(const ItemRule& rule) {
    moneyValue = rule.firstValue;
    if (rule.firstMultN > 0) {
        multN = rule.firstMultN;
        Prefs::SetInt(keys::MultN, multN);
    }
}

void UpgradeManger::ResetToFirstValue() {
    SeedFirstValue(RuleFor(variableName, isBonus));
    Prefs::SetFloat(keys::ItemValue(variableName), moneyValue);
}

void UpgradeManger::Refresh() {
    const int level = Prefs::GetInt(keys::Level);
    if (level >= levelNeed && Prefs::GetInt(ClassKey()) < 1) {
        Prefs::SetInt(ClassKey(), 1);
    }
    const int classLevel = Prefs::GetInt(ClassKey());
    if (classLevel < 1) {
        gameObject().SetActive(false);
        ResetToFirstValue();
        return;
    }
    // Shown, unless the player's level is below the row's (a ruby row after a full reset).
    gameObject().SetActive(level >= levelNeed);
    levelItem = Prefs::GetInt(keys::LevelItem(variableName));
    price = Prefs::GetFloat(keys::PriceItem(variableName));
    moneyValue = Prefs::GetFloat(keys::ItemValue(variableName));
    multN = Prefs::GetInt(keys::MultN);
    ShowLevel(classLevel);

    WriteTexts();
    if (isBonus) {
        const bool max = levelItem >= kRubyMaxLevel;
        SetBuyButton(!max && price <= static_cast<float>(Prefs::GetInt(keys::Ruby)), max);
    } else {
        SetBuyButton(Prefs::GetFloat(keys::Money) >= price, false);
    }
    ShowVariant(classLevel);
}

void UpgradeManger::WriteTexts() {
    const float discount = Prefs::GetFloat(keys::InfluenceMultiplierICost);
    if (priceText && priceText->text != strings::Text("row.max")) {
        priceText->text = ValueText::Adapt(discount > 0 ? price / discount : price);
    }
    if (descText) {
        descText->text = Description();
    }
    if (Title) {
        Title->text = strings::Text(RuleFor(variableName, isBonus).title);
    }
    engine::GameObject* label = LevelItem && levelItem >= 1 ? LevelItem->childAt(0) : nullptr;
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) {
        text->text = strings::Text("upgrade.level", {{"level", std::to_string(levelItem)}});
    }
}

void UpgradeManger::ShowLevel(int classLevel) {
    if (levelItem < 1) {
        price = startingPrice;
        Prefs::SetFloat(keys::PriceItem(variableName), price);
        if (LevelItem) {
            LevelItem->SetActive(false);
        }
        return;
    }
    if (LevelItem) {
        LevelItem->SetActive(true);
        if (engine::GameObject* label = LevelItem->childAt(0)) {
            if (auto* text = label->GetComponent<engine::Text>()) {
                text->text = strings::Text("upgrade.level", {{"level", std::to_string(levelItem)}});
            }
        }
    }
    if (BarrFill) {
        const long long intoClass = static_cast<long long>(levelItem) - (classLevel - 1LL) * kLevelsPerClass;
        BarrFill->fillAmount = static_cast<float>(intoClass) / static_cast<float>(kLevelsPerClass);
    }
}

void UpgradeManger::SetBuyButton(bool enabled, bool max) {
    engine::GameObject* button = priceText ? priceText->gameObject().parent() : nullptr;
    if (!button) {
        return;
    }
    if (auto* plain = button->GetComponent<engine::Button>()) {
        plain->interactable = enabled;
        if (!disabledTint_) {
            disabledTint_ = plain->disabledColor;
        }
        // Finished reads as a gold plate, not as a greyed-out button that is merely too dear.
        plain->disabledColor = max ? engine::Color::White() : *disabledTint_;
    }
    if (auto* hold = button->GetComponent<LongClickButton>()) {
        hold->interactible = enabled;
    }
    if (auto* image = button->GetComponent<engine::Image>()) {
        image->color = max ? MaxColor : BuyColor;
    }
    if (max) {
        priceText->text = strings::Text("row.max");
    }
    if (engine::GameObject* icon = button->childAt(0)) {
        icon->SetActive(!max);
    }
}

void UpgradeManger::ShowVariant(int classLevel) {
    if (!ObjectAssociate || classLevel < 2) {
        return;
    }
    // Class 1 has no look here, so class 2 shows child 0 and class 3 shows child 1.
    const auto index = static_cast<std::size_t>(classLevel - 2);
    if (index >= ObjectAssociate->childCount()) {
        return; // a class beyond the last look keeps the last one
    }
    ObjectAssociate->child(index).SetActive(true);
    // Only the look just before is switched off; class 2 has none before it, and index - 1 would
    // wrap round.
    if (classLevel >= 3) {
        ObjectAssociate->child(index - 1).SetActive(false);
    }
}

std::string UpgradeManger::Description() const {
    return DescriptionOf(moneyValue, multN);
}

std::string UpgradeManger::DescriptionOf(float value, int multNCentre) const {
    const ItemRule& rule = RuleFor(variableName, isBonus);
    switch (rule.description) {
    case ItemDescription::CriticalChance: {
        const float chance = Multiplier(rule.multiplier, value * 100);
        // Wide enough for any saved value, so an odd save still reads.
        const long long centre = multNCentre;
        return strings::Text("upgrade.critical.value", {{"chance", ShownNumber(FormatFixed(chance, 1))},
                                                        {"low", std::to_string(centre - 1)},
                                                        {"high", std::to_string(centre + 1)}});
    }
    case ItemDescription::CupIncome:
        return strings::Text("upgrade.cup.value", {{"value", ValueText::Adapt(value)}});
    case ItemDescription::Amount:
        break;
    }
    return strings::Text(
        rule.valueText,
        {{"value", ShownNumber(FormatFixed(Multiplier(rule.multiplier, value), rule.decimals))}});
}

void UpgradeManger::Upgrade() {
    if (isBonus) {
        UpgradeWithRubies();
    } else {
        UpgradeWithMoney();
    }
}

void UpgradeManger::UpgradeWithRubies() {
    const int rubies = Prefs::GetInt(keys::Ruby);
    if (price > static_cast<float>(rubies)) {
        return;
    }
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    Prefs::SetInt(keys::Ruby, static_cast<int>(static_cast<float>(rubies) - price));
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->RefreshRuby();
    }
    const ItemRule& rule = RuleFor(variableName, isBonus);
    moneyValue += rule.step;
    price *= rule.factor;
    // Whole rubies: the stored price and value are truncated, the ones in memory are not.
    KeepLevel(std::trunc(price), std::trunc(moneyValue), false);
    if (ui) {
        ui->RefreshRuby();
    }
    CommonTail();
}

void UpgradeManger::UpgradeWithMoney() {
    const float money = Prefs::GetFloat(keys::Money);
    if (money < price) {
        return;
    }
    if (Prefs::GetInt(keys::TutoUI) == 5) {
        // Written first: the tutorial lets the menu be closed as it hides the pointers.
        Prefs::SetInt(keys::TutoUpgrade, 1);
        if (TutoManager* tuto = TutoManager::Instance()) {
            tuto->DesactiveTuto(4);
            tuto->DesactiveTuto(5);
        }
    }
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    const float discount = Prefs::GetFloat(keys::InfluenceMultiplierICost);
    Prefs::SetFloat(keys::Money, money - (discount > 0 ? price / discount : price));
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->RefreshMoney();
    }

    const ItemRule& rule = RuleFor(variableName, isBonus);
    const float step = Prefs::GetInt(ClassKey()) <= 1 ? rule.step : rule.laterStep;
    if (rule.countsDenomination) {
        Prefs::SetFloat(keys::AchievementStateDenomination,
                        Prefs::GetFloat(keys::AchievementStateDenomination) + 1);
    }
    Prefs::SetFloat(keys::AchievementStateUpgrade, Prefs::GetFloat(keys::AchievementStateUpgrade) + 1);
    // A piece of clothing's first level only puts it on; the levels after it add to its value.
    if (!isClothes || Prefs::GetInt(keys::LevelItem(variableName)) != 0) {
        moneyValue += step;
    }
    price *= rule.factor;
    KeepLevel(price, moneyValue, true);
    if (ui) {
        ui->RefreshMoneyValue();
    }
    CommonTail();
}

void UpgradeManger::KeepLevel(float storedPrice, float storedValue, bool moneyItem) {
    levelItem = OneMore(levelItem);
    Prefs::SetInt(keys::LevelItem(variableName), levelItem);
    Prefs::SetFloat(keys::PriceItem(variableName), storedPrice);
    Prefs::SetFloat(keys::ItemValue(variableName), storedValue);
    Prefs::Save();
    ClassUpCheck(moneyItem);
    if (Prefs::GetInt(ClassKey()) == 0) {
        Prefs::SetInt(ClassKey(), 1);
    }
    Refresh();
}

void UpgradeManger::ClassUpCheck(bool moneyItem) {
    if (levelItem == 1 || (levelItem - 1) % kLevelsPerClass != 0) {
        return;
    }
    engine::Log::Info(gamelog::Economy, "Upgarde General Class Level");
    Prefs::SetInt(ClassKey(), OneMore(Prefs::GetInt(ClassKey())));
    const ItemRule& rule = RuleFor(variableName, isBonus);
    if (moneyItem && !rule.tiers.empty()) {
        const CriticalTier& tier = TierAt(rule, levelItem);
        multN = tier.multN;
        moneyValue = tier.value;
        Prefs::SetInt(keys::MultN, multN);
        Prefs::SetFloat(keys::ItemValue(variableName), moneyValue);
    }
    if (moneyItem && GameManager::Instance()) {
        GameManager::Instance()->ChangeOutFit();
    }
    Celebrate();
}

void UpgradeManger::Celebrate() {
    if (!Player) {
        return;
    }
    auto* animator = Player->GetComponent<engine::Animator>();
    if (animator) {
        animator->SetBool("Buy", true);
    }
    if (engine::GameObject* burst = Player->childAt(0)) {
        if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) {
            particles->Play();
        }
    }
    // The end of the celebration waits on the game manager, which is never hidden: on the row it
    // would be dropped when another tab hides the row, and the character would celebrate for ever.
    if (animator && GameManager::Instance()) {
        engine::WeakRef<engine::Animator> held(animator);
        ExtMono::Invoke(
            *GameManager::Instance(),
            [held] {
                if (engine::Animator* a = held.Get()) {
                    a->SetBool("Buy", false);
                }
            },
            kCelebrationSeconds);
    }
}

void UpgradeManger::CommonTail() {
    GameSounds::Play(GameSound::Buy);
    if (GameManager* game = GameManager::Instance()) {
        // The payment changes what other items can be afforded, so refreshing this row alone would
        // not be enough.
        game->RefreshPanelMenu();
    }
    PlayParticles(gameObject().Find("UIFx"));
}
