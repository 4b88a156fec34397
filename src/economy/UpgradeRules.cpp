#include "economy/UpgradeRules.h"

#include "save/SavedKeys.h"

namespace {

using enum ItemDescription;
namespace item = keys::item;
namespace property = keys::property;

constexpr CriticalTier kCriticalTiers[] = {{26, 5, 0.10f}, {51, 7, 0.14f}, {76, 9, 0.15f}};

// A money item shown as an amount with two decimals.
constexpr ItemRule MoneyItem(std::string_view name, std::string_view title, float firstValue, float step,
                             float factor) {
    return {.name = name,
            .title = title,
            .firstValue = firstValue,
            .step = step,
            .laterStep = step,
            .factor = factor,
            .rubyLevelNeed = 0,
            .description = Amount,
            .multiplier = {},
            .decimals = 2,
            .valueText = "upgrade.value.perBills",
            .firstMultN = 0,
            .tiers = {},
            .fillsCup = false,
            .countsDenomination = false};
}

// A cup item: its value is the cup's income.
constexpr ItemRule CupItem(std::string_view name, std::string_view title, float firstValue, float step,
                           float factor) {
    ItemRule rule = MoneyItem(name, title, firstValue, step, factor);
    rule.description = CupIncome;
    rule.fillsCup = true;
    return rule;
}

// A booster-strength item bought with rubies, shown as a whole amount.
constexpr ItemRule RubyItem(std::string_view name, std::string_view title, float firstValue, float step,
                            int levelNeed, std::string_view valueText) {
    ItemRule rule = MoneyItem(name, title, firstValue, step, 1.5f);
    rule.rubyLevelNeed = levelNeed;
    rule.decimals = 0;
    rule.valueText = valueText;
    return rule;
}

constexpr ItemRule NbrBills() {
    ItemRule rule = MoneyItem(item::NbrBills, "upgrade.nbrbills.title", 1, 0.2f, 1.1f);
    rule.multiplier = property::IMoneyMult;
    rule.valueText = "upgrade.nbrbills.value";
    return rule;
}

constexpr ItemRule BillsValue() {
    ItemRule rule = MoneyItem(item::BillsValue, "upgrade.billsvalue.title", 1, 0.04f, 1.1f);
    rule.multiplier = property::IBillsValue;
    rule.countsDenomination = true;
    return rule;
}

// The chance grows by less after the first class; class-ups move it to a higher tier.
constexpr ItemRule Critical() {
    ItemRule rule = MoneyItem(item::Critical, "upgrade.critical.title", 0.05f, 0.005f, 1.1f);
    rule.laterStep = 0.002f;
    rule.description = CriticalChance;
    rule.multiplier = property::ICritical;
    rule.firstMultN = 2;
    rule.tiers = kCriticalTiers;
    return rule;
}

constexpr ItemRule kItems[] = {
    NbrBills(),
    BillsValue(),
    Critical(),
    CupItem(item::Headwear, "upgrade.headwear.title", 30, 5, 1.06f),
    CupItem(item::Shoes, "upgrade.shoes.title", 75, 37.5f, 1.056f),
    CupItem(item::Accessories, "upgrade.accessories.title", 900, 600, 1.05f),
    CupItem(item::Scepter, "upgrade.scepter.title", 51000, 3500, 1.045f),
    CupItem(item::Jump, "upgrade.jump.title", 93000, 6000, 1.04f),
    RubyItem(item::MoneyRain, "upgrade.moneyrain.title", 50, 5, 4, "upgrade.moneyrain.value"),
    RubyItem(item::BillsGun, "upgrade.billsgun.title", 70, 5, 6, "upgrade.billsgun.value"),
    RubyItem(item::Multiplicator, "upgrade.multiplicator.title", 20, 2, 8, "upgrade.multiplicator.value"),
};

// What a row of a name no rule knows does.
constexpr ItemRule kUnknownMoneyItem = MoneyItem({}, "upgrade.unknown.title", 1, 0.2f, 1.1f);
constexpr ItemRule kUnknownRubyItem = MoneyItem({}, "upgrade.unknown.title", 1, 5, 1.5f);

} // namespace

std::span<const ItemRule> ItemRules() {
    return kItems;
}

const ItemRule& RuleFor(std::string_view name, bool isBonus) {
    for (const ItemRule& rule : kItems) {
        if (rule.name == name) {
            return rule;
        }
    }
    return isBonus ? kUnknownRubyItem : kUnknownMoneyItem;
}

const CriticalTier& TierAt(const ItemRule& rule, int levelItem) {
    // Each tier but the last holds up to the next one's first level; the last takes every other
    // level, an odd save's too.
    for (std::size_t i = 0; i + 1 < rule.tiers.size(); ++i) {
        if (levelItem >= rule.tiers[i].fromLevel && levelItem < rule.tiers[i + 1].fromLevel) {
            return rule.tiers[i];
        }
    }
    return rule.tiers.back();
}
