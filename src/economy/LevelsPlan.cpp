#include "economy/LevelsPlan.h"

#include "economy/UpgradeManger.h"
#include "economy/UpgradeRules.h"
#include "engine/Prefs.h"
#include "save/SavedKeys.h"

#include <climits>
#include <cmath>

using engine::Prefs;

namespace {

constexpr int kRubyMaxLevel = 5;
constexpr int kLevelsPerClass = 25;

// The row's item as its keys hold it now.
struct ItemState {
    float price;
    float value;
    int level;
    int classLevel;
    int multN;
};

ItemState Read(const UpgradeManger& row) {
    ItemState s{Prefs::GetFloat(keys::PriceItem(row.variableName)),
                Prefs::GetFloat(keys::ItemValue(row.variableName)),
                Prefs::GetInt(keys::LevelItem(row.variableName)),
                Prefs::GetInt(keys::ClassLevel(row.variableName)), Prefs::GetInt(keys::MultN)};
    if (s.level < 1) {
        s.price = row.startingPrice;
    }
    return s;
}

LevelsPlan PlanRubies(const UpgradeManger& row, int most, bool withinMeans) {
    const ItemRule& rule = RuleFor(row.variableName, true);
    ItemState s = Read(row);
    int rubies = Prefs::GetInt(keys::Ruby);
    LevelsPlan plan;
    while (plan.levels < most && s.level < kRubyMaxLevel) {
        if (withinMeans && s.price > static_cast<float>(rubies)) {
            break;
        }
        rubies = static_cast<int>(static_cast<float>(rubies) - s.price);
        plan.total += s.price;
        // Whole rubies: what is kept of a level is truncated, and the next level starts from it.
        s.price = std::trunc(s.price * rule.factor);
        s.value = std::trunc(s.value + rule.step);
        ++s.level;
        ++plan.levels;
    }
    plan.valueAfter = s.value;
    plan.multNAfter = s.multN;
    return plan;
}

// A class up every 25th level; the critical item moves to its tier.
void ClassUp(const ItemRule& rule, ItemState& s) {
    if (s.level == 1 || (s.level - 1) % kLevelsPerClass != 0) {
        return;
    }
    s.classLevel = s.classLevel < INT_MAX ? s.classLevel + 1 : s.classLevel;
    if (!rule.tiers.empty()) {
        const CriticalTier& tier = TierAt(rule, s.level);
        s.multN = tier.multN;
        s.value = tier.value;
    }
}

LevelsPlan PlanMoney(const UpgradeManger& row, int most, bool withinMeans) {
    const ItemRule& rule = RuleFor(row.variableName, false);
    ItemState s = Read(row);
    float money = Prefs::GetFloat(keys::Money);
    const float discount = Prefs::GetFloat(keys::InfluenceMultiplierICost);
    LevelsPlan plan;
    while (plan.levels < most && s.level < INT_MAX) {
        // The undiscounted price against the wallet, as the buy button and a press check it.
        if (withinMeans && money < s.price) {
            break;
        }
        const float paid = discount > 0 ? s.price / discount : s.price;
        money -= paid;
        plan.total += paid;
        const float step = s.classLevel <= 1 ? rule.step : rule.laterStep;
        if (!row.isClothes || s.level != 0) {
            s.value += step;
        }
        s.price *= rule.factor;
        ++s.level;
        ClassUp(rule, s);
        ++plan.levels;
    }
    plan.valueAfter = s.value;
    plan.multNAfter = s.multN;
    return plan;
}

} // namespace

LevelsPlan PlanLevels(const UpgradeManger& row, int most, bool withinMeans) {
    return row.isBonus ? PlanRubies(row, most, withinMeans) : PlanMoney(row, most, withinMeans);
}
