#include "save/SavedKeys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

using engine::PreferenceKind;

struct KindCase {
    const char* key; // as a player's save spells it
    std::optional<PreferenceKind> kind;
};

TEST(SavedKeys, KnowsEachKeyTheGameWritesWithItsKind) {
    const KindCase cases[] = {
        {"money", PreferenceKind::Float},
        {"ruby", PreferenceKind::Int},
        {"moneyValue", PreferenceKind::Float},
        {"currStep", PreferenceKind::Int},
        {"currentTimeMinuts", PreferenceKind::Float},
        {"endTimeSecond", PreferenceKind::Float},
        {"Vib", PreferenceKind::Int},
        {"DailyAlert", PreferenceKind::Int},
        {"clockPlaySeconds", PreferenceKind::Int},
        {"language", PreferenceKind::Int},
        {"musicOff", PreferenceKind::Int},
        {"musicLevel", PreferenceKind::Float},
        {"textSize", PreferenceKind::Int},
        {"reduceMotion", PreferenceKind::Int},
        // The statistics: counts whole, money in the wallet's float.
        {"statsSecondsPlayed", PreferenceKind::Int},
        {"statsTapThrows", PreferenceKind::Int},
        {"statsDanceMoves", PreferenceKind::Int},
        {"statsMoneyEarned", PreferenceKind::Float},
        {"statsBestThrow", PreferenceKind::Float},
        {"statsBossWon", PreferenceKind::Int},
        {"statsBossLost", PreferenceKind::Int},
        {"statsRestarts", PreferenceKind::Int},
        {"statsInfluenceEarned", PreferenceKind::Int},
        {"statsRubiesEarned", PreferenceKind::Int},
        {"statsRubiesSpent", PreferenceKind::Int},
        // Composed: prefix and name, no separator, no change of case.
        {"moneyValuecritical", PreferenceKind::Float},
        {"levelItemshoes", PreferenceKind::Int},
        {"priceItemmultiplicator", PreferenceKind::Float},
        {"shoes", PreferenceKind::Int},
        {"bonusCountmoneyRain", PreferenceKind::Int},
        {"pUpgradex2money", PreferenceKind::Int},
        {"variableValueInfluenceICost", PreferenceKind::Float},
        {"influencePriceIinfluence", PreferenceKind::Int},
        {"achievementGoalMoneyRainBonus", PreferenceKind::Float},
        {"achievementLevelTap", PreferenceKind::Int},
        {"timeLeftofferBoosterChest", PreferenceKind::Float},
        {"offerBoosterChest", PreferenceKind::Int},
        // Near misses are not ours: a wrong case, a corrected spelling, a prefix alone.
        {"currentTimeMinutes", std::nullopt},
        {"bonusCountmoneyrain", std::nullopt},
        {"moneyValuemoneyRain", std::nullopt},
        {"Money", std::nullopt},
        {"levelItem", std::nullopt},
        {"levelItemshoes ", std::nullopt},
        {"", std::nullopt},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(keys::SavedKeyKind(c.key), c.kind) << c.key;
    }
}

TEST(SavedKeys, ComposesPrefixAndNameAsTheSavesSpellThem) {
    EXPECT_EQ(keys::ItemValue(keys::item::Critical), "moneyValuecritical");
    EXPECT_EQ(keys::ClassLevel(keys::item::Jump), "jump");
    EXPECT_EQ(keys::BonusCount(keys::booster::BillsGun), "bonusCountbillsGun");
    EXPECT_EQ(keys::TimeLeft(keys::timer::OfferBoosterChest), "timeLeftofferBoosterChest");
    EXPECT_EQ(std::string_view(keys::CurrentTimeMinuts), "currentTimeMinuts");
}

struct NamedCase {
    keys::Key key;
    const keys::Family& family;
    std::string_view name;
};

// The composed keys the code names directly are spelt as their family composes them.
TEST(SavedKeys, NamedComposedKeysMatchTheirFamilies) {
    using namespace keys;
    const NamedCase cases[] = {
        {ItemValueNbrBills, ItemValue, item::NbrBills},
        {ItemValueBillsValue, ItemValue, item::BillsValue},
        {ItemValueCritical, ItemValue, item::Critical},
        {ItemValueMoneyRain, ItemValue, item::MoneyRain},
        {ItemValueBillsGun, ItemValue, item::BillsGun},
        {ItemValueMultiplicator, ItemValue, item::Multiplicator},
        {InfluenceMultiplierICritical, InfluenceMultiplier, property::ICritical},
        {InfluenceMultiplierIOutOfGame, InfluenceMultiplier, property::IOutOfGame},
        {InfluenceMultiplierIMoneyMult, InfluenceMultiplier, property::IMoneyMult},
        {InfluenceMultiplierIBillsValue, InfluenceMultiplier, property::IBillsValue},
        {InfluenceMultiplierIinfluence, InfluenceMultiplier, property::Iinfluence},
        {InfluenceMultiplierICost, InfluenceMultiplier, property::ICost},
        {InfluenceMultiplierIchest, InfluenceMultiplier, property::Ichest},
        {InfluenceMultiplierIbonus, InfluenceMultiplier, property::Ibonus},
        {ShopUpgradeX2Money, ShopUpgrade, shop::X2Money},
        {ShopUpgradeX2Battle, ShopUpgrade, shop::X2Battle},
        {ShopUpgradeX2MoneyRain, ShopUpgrade, shop::X2MoneyRain},
        {ShopUpgradeX2MoneyThrow, ShopUpgrade, shop::X2MoneyThrow},
        {ShopUpgradeX2Multiplicator, ShopUpgrade, shop::X2Multiplicator},
        {AchievementStateUpgrade, AchievementState, achievement::Upgrade},
        {AchievementStateTap, AchievementState, achievement::Tap},
        {AchievementStateDenomination, AchievementState, achievement::Denomination},
        {AchievementStateFire, AchievementState, achievement::Fire},
        {AchievementStateThrow, AchievementState, achievement::Throw},
        {AchievementStateChest, AchievementState, achievement::Chest},
        {AchievementStateLocation, AchievementState, achievement::Location},
        {AchievementStateBillsGunBonus, AchievementState, achievement::BillsGunBonus},
        {AchievementStateMoneyRainBonus, AchievementState, achievement::MoneyRainBonus},
        {AchievementStateBattle, AchievementState, achievement::Battle},
    };
    for (const NamedCase& c : cases) {
        EXPECT_EQ(c.key.name, c.family(c.name));
        EXPECT_EQ(c.key.kind, c.family.kind) << c.key.name;
    }
}

// Every key, single or composed, has one kind: no family makes a key that another spelling of the
// table gives a different kind.
TEST(SavedKeys, EveryKeyHasOneKind) {
    std::map<std::string, PreferenceKind> seen;
    auto add = [&](const std::string& key, PreferenceKind kind) {
        const auto [at, fresh] = seen.emplace(key, kind);
        EXPECT_TRUE(fresh || at->second == kind) << key << " has two kinds";
    };
    for (const keys::Key& key : keys::kSingleKeys) {
        add(std::string(key.name), key.kind);
    }
    for (const keys::Family& family : keys::kFamilies) {
        for (std::string_view name : family.names) {
            add(family(name), family.kind);
            EXPECT_EQ(keys::SavedKeyKind(family(name)), family.kind) << family(name);
        }
    }
}

TEST(SavedKeys, OnlyTheClockCounterAndTheMotionChoiceStayOnTheDevice) {
    EXPECT_TRUE(keys::IsDeviceLocalKey("clockPlaySeconds"));
    EXPECT_TRUE(keys::IsDeviceLocalKey("reduceMotion"));
    for (const keys::Key& key : keys::kSingleKeys) {
        if (key.name != "clockPlaySeconds" && key.name != "reduceMotion") {
            EXPECT_FALSE(keys::IsDeviceLocalKey(key)) << key.name;
        }
    }
    EXPECT_FALSE(keys::IsDeviceLocalKey("money"));
}

nlohmann::json DataFile(const std::string& name) {
    std::ifstream in(std::string(TOLLIVAR_DATA_DIR) + "/" + name);
    return nlohmann::json::parse(in);
}

template <std::size_t N> bool Lists(const std::array<std::string_view, N>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The scene's rows take their names from data/: a row named outside the vocabulary would write
// keys that no save check knows. (Each file is held while its rows are read.)
TEST(SavedKeys, VocabulariesCoverTheNamesTheScenesUse) {
    const nlohmann::json upgrades = DataFile("upgrades.json");
    for (const auto& item : upgrades["items"]) {
        EXPECT_TRUE(Lists(keys::kUpgradeItems, item["variableName"])) << item["variableName"];
    }
    const nlohmann::json properties = DataFile("properties.json");
    for (const auto& property : properties["items"]) {
        EXPECT_TRUE(Lists(keys::kProperties, property["variableName"])) << property["variableName"];
    }
    const nlohmann::json achievements = DataFile("achievements.json");
    for (const auto& achievement : achievements["items"]) {
        EXPECT_TRUE(Lists(keys::kAchievements, achievement["variableName"])) << achievement["variableName"];
    }
    const nlohmann::json shop = DataFile("shop.json");
    for (const auto& row : shop["items"]) {
        if (row["kind"] == "upgrade") {
            EXPECT_TRUE(Lists(keys::kShopUpgrades, row["name"])) << row["name"];
        }
    }
    const nlohmann::json timers = DataFile("timers.json");
    const auto& offer = timers["offer"]["variableName"];
    EXPECT_TRUE(Lists(keys::kCountdowns, offer)) << offer;
}

} // namespace
