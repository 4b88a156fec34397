#include "economy/UpgradeManger.h"

#include "components/LongClickButton.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/ValueText.h"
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
#include "sound/GameSounds.h"
#include "ui/TutoManager.h"
#include "ui/UIManager.h"
#include "utility/ExtMono.h"

#include <climits>
#include <cmath>
#include <string_view>

using engine::Prefs;

namespace {

// What an item starts at, what each level adds and how its price grows.
struct ItemRule {
    std::string_view name;
    std::string_view title;
    float firstValue;
    float step;
    float factor;
};

constexpr ItemRule kItems[] = {
    {"nbrbills", "Undershirt", 1, 0.2f, 1.1f},      {"billsvalue", "Pants", 1, 0.04f, 1.1f},
    {"critical", "Outwear", 0.05f, 0.005f, 1.1f},   {"headwear", "Headwear", 30, 5, 1.06f},
    {"shoes", "Shoes", 75, 37.5f, 1.056f},          {"accessories", "Accessorie", 900, 600, 1.05f},
    {"scepter", "Scepter", 51000, 3500, 1.045f},    {"jump", "Jump", 93000, 6000, 1.04f},
    {"moneyrain", "Money Rain", 50, 5, 1.5f},       {"billsgun", "Money Throw", 70, 5, 1.5f},
    {"multiplicator", "Golden Bills", 20, 2, 1.5f},
};

ItemRule RuleFor(std::string_view name, bool isBonus) {
    for (const ItemRule& rule : kItems) {
        if (rule.name == name) {
            return rule;
        }
    }
    return isBonus ? ItemRule{name, "Not Define Yet", 1, 5, 1.5f}
                   : ItemRule{name, "Not Define Yet", 1, 0.2f, 1.1f};
}

bool IsCupItem(std::string_view name) {
    return name == "headwear" || name == "shoes" || name == "accessories" || name == "scepter" ||
           name == "jump";
}

// The influence multiplier of a property kind; 0 or less means none was bought.
float Multiplier(const char* property, float value) {
    const float m = Prefs::GetFloat(std::string("variableValueInfluence") + property);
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
    levelNeed = static_cast<int>(transform().GetSiblingIndex());
    if (isBonus) {
        if (variableName == "moneyrain") {
            levelNeed = 4;
        } else if (variableName == "billsgun") {
            levelNeed = 6;
        } else if (variableName == "multiplicator") {
            levelNeed = 8;
        }
    }
    if (Prefs::GetInt("level") >= levelNeed && Prefs::GetInt(variableName) <= 0) {
        Prefs::SetInt(variableName, 1);
    }
    if (Prefs::GetFloat(Key("moneyValue")) <= 0) {
        moneyValue = RuleFor(variableName, isBonus).firstValue;
        if (variableName == "critical") {
            multN = 2;
            Prefs::SetInt("multN", 2);
        }
        if (variableName == "moneyrain") {
            engine::Log::Info(gamelog::Economy, "moenyrain value set");
        }
        Prefs::SetFloat(Key("moneyValue"), moneyValue);
    }
    Refresh();
}

void UpgradeManger::ResetToFirstValue() {
    moneyValue = RuleFor(variableName, isBonus).firstValue;
    if (variableName == "critical") {
        multN = 2;
        Prefs::SetInt("multN", 2);
    }
    Prefs::SetFloat(Key("moneyValue"), moneyValue);
}

void UpgradeManger::Refresh() {
    const int level = Prefs::GetInt("level");
    if (level >= levelNeed && Prefs::GetInt(variableName) < 1) {
        Prefs::SetInt(variableName, 1);
    }
    const int classLevel = Prefs::GetInt(variableName);
    if (classLevel < 1) {
        gameObject().SetActive(false);
        ResetToFirstValue();
        return;
    }
    // Shown, unless the player's level is below the row's (a ruby row after a full reset).
    gameObject().SetActive(level >= levelNeed);
    levelItem = Prefs::GetInt(Key("levelItem"));
    price = Prefs::GetFloat(Key("priceItem"));
    moneyValue = Prefs::GetFloat(Key("moneyValue"));
    multN = Prefs::GetInt("multN");
    ShowLevel(classLevel);

    const float discount = Prefs::GetFloat("variableValueInfluenceICost");
    if (priceText) {
        priceText->text = ValueText::Adapt(discount > 0 ? price / discount : price);
    }
    if (descText) {
        descText->text = Description();
    }
    if (Title) {
        Title->text = std::string(RuleFor(variableName, isBonus).title);
    }
    if (isBonus) {
        const bool max = levelItem >= kRubyMaxLevel;
        SetBuyButton(!max && price <= static_cast<float>(Prefs::GetInt("ruby")), max);
    } else {
        SetBuyButton(Prefs::GetFloat("money") >= price, false);
    }
    ShowVariant(classLevel);
}

void UpgradeManger::ShowLevel(int classLevel) {
    if (levelItem < 1) {
        price = startingPrice;
        Prefs::SetFloat(Key("priceItem"), price);
        if (LevelItem) {
            LevelItem->SetActive(false);
        }
        return;
    }
    if (LevelItem) {
        LevelItem->SetActive(true);
        if (engine::GameObject* label = LevelItem->childAt(0)) {
            if (auto* text = label->GetComponent<engine::Text>()) {
                text->text = "lvl " + std::to_string(levelItem);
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
        priceText->text = "MAX";
    }
    if (engine::GameObject* icon = button->childAt(0)) {
        icon->SetActive(!max);
    }
}

void UpgradeManger::ShowVariant(int classLevel) {
    if (!ObjectAssociate || classLevel < 2) {
        return;
    }
    const auto index = static_cast<std::size_t>(classLevel - 2);
    if (index >= ObjectAssociate->childCount()) {
        return; // a class beyond the last look keeps the last one
    }
    ObjectAssociate->child(index).SetActive(true);
    if (classLevel >= 3) {
        ObjectAssociate->child(index - 1).SetActive(false);
    }
}

std::string UpgradeManger::Description() const {
    const std::string_view n = variableName;
    if (n == "nbrbills") {
        return FormatFixed(Multiplier("IMoneyMult", moneyValue), 2) + " bills per tap";
    }
    if (n == "billsvalue") {
        return FormatFixed(Multiplier("IBillsValue", moneyValue), 2) + " per bills";
    }
    if (n == "critical") {
        const float chance = Multiplier("ICritical", moneyValue * 100);
        // Wide enough for any saved value, so an odd save still reads.
        const long long centre = multN;
        return "Have " + FormatFixed(chance, 1) + "% chance to make x" + std::to_string(centre - 1) + "-" +
               std::to_string(centre + 1) + " more money";
    }
    if (IsCupItem(n)) {
        // Appended, not added: g++ 12 misreads "+" + text as an overlapping copy in release builds.
        return std::string("+").append(ValueText::Adapt(moneyValue)).append(" bills per second from cup");
    }
    if (n == "moneyrain") {
        return FormatFixed(moneyValue, 0) + " auto tap per second";
    }
    if (n == "billsgun") {
        return FormatFixed(moneyValue, 0) + " tap per second";
    }
    if (n == "multiplicator") {
        return "Throw x3 more money during " + FormatFixed(moneyValue, 0) + "s";
    }
    return FormatFixed(moneyValue, 2) + " per bills";
}

void UpgradeManger::Upgrade() {
    if (isBonus) {
        UpgradeWithRubies();
    } else {
        UpgradeWithMoney();
    }
}

void UpgradeManger::UpgradeWithRubies() {
    const int rubies = Prefs::GetInt("ruby");
    if (price > static_cast<float>(rubies)) {
        return;
    }
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    Prefs::SetInt("ruby", static_cast<int>(static_cast<float>(rubies) - price));
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->RefreshRuby();
    }
    moneyValue += variableName == "multiplicator" ? 2.0f : 5.0f;
    price *= 1.5f;
    // Whole rubies: the stored price and value are truncated, the ones in memory are not.
    KeepLevel(std::trunc(price), std::trunc(moneyValue), false);
    if (ui) {
        ui->RefreshRuby();
    }
    CommonTail();
}

void UpgradeManger::UpgradeWithMoney() {
    const float money = Prefs::GetFloat("money");
    if (money < price) {
        return;
    }
    if (Prefs::GetInt("tutoUI") == 5) {
        // Written first: the tutorial lets the menu be closed as it hides the pointers.
        Prefs::SetInt("tutoUpgrade", 1);
        if (TutoManager* tuto = TutoManager::Instance()) {
            tuto->DesactiveTuto(4);
            tuto->DesactiveTuto(5);
        }
    }
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    const float discount = Prefs::GetFloat("variableValueInfluenceICost");
    Prefs::SetFloat("money", money - (discount > 0 ? price / discount : price));
    UIManager* ui = UIManager::Instance();
    if (ui) {
        ui->RefreshMoney();
    }

    const ItemRule rule = RuleFor(variableName, isBonus);
    float step = rule.step;
    if (variableName == "critical") {
        step = Prefs::GetInt(variableName) <= 1 ? 0.005f : 0.002f;
    }
    if (variableName == "billsvalue") {
        Prefs::SetFloat("achievementStateDenomination", Prefs::GetFloat("achievementStateDenomination") + 1);
    }
    Prefs::SetFloat("achievementStateUpgrade", Prefs::GetFloat("achievementStateUpgrade") + 1);
    // A piece of clothing's first level only puts it on; the levels after it add to its value.
    if (!isClothes || Prefs::GetInt(Key("levelItem")) != 0) {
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
    Prefs::SetInt(Key("levelItem"), levelItem);
    Prefs::SetFloat(Key("priceItem"), storedPrice);
    Prefs::SetFloat(Key("moneyValue"), storedValue);
    Prefs::Save();
    ClassUpCheck(moneyItem);
    if (Prefs::GetInt(variableName) == 0) {
        Prefs::SetInt(variableName, 1);
    }
    Refresh();
}

void UpgradeManger::ClassUpCheck(bool moneyItem) {
    if (levelItem == 1 || (levelItem - 1) % kLevelsPerClass != 0) {
        return;
    }
    engine::Log::Info(gamelog::Economy, "Upgarde General Class Level");
    Prefs::SetInt(variableName, OneMore(Prefs::GetInt(variableName)));
    if (moneyItem && variableName == "critical") {
        if (levelItem >= 26 && levelItem <= 50) {
            multN = 5;
            moneyValue = 0.10f;
        } else if (levelItem >= 51 && levelItem <= 75) {
            multN = 7;
            moneyValue = 0.14f;
        } else {
            multN = 9;
            moneyValue = 0.15f;
        }
        Prefs::SetInt("multN", multN);
        Prefs::SetFloat(Key("moneyValue"), moneyValue);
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
        game->RefreshPanelMenu();
    }
    PlayParticles(gameObject().Find("UIFx"));
}
