#pragma once

// Every key the game keeps in the preference store, in one place: its spelling and its kind.
//
// The spellings are the players' saves: they stay exactly as they are, odd ones included
// ("currentTimeMinuts", "Vib"), and a key is never renamed. Game code names a key through the
// constants here and never writes its text, so a misspelt key fails to compile instead of
// silently becoming a new key.
//
// Keys composed from a name (an item, a property, an achievement, a booster, a shop upgrade, a
// countdown) are a prefix followed directly by the name, with no separator and no change of
// case: a Family composes them, e.g. keys::LevelItem(keys::item::Shoes) is "levelItemshoes".

#include "engine/PreferenceStore.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace keys {

using engine::PreferenceKind;

// One saved key. Passes for its spelling wherever the store takes a key.
struct Key {
    std::string_view name;
    PreferenceKind kind;

    constexpr operator std::string_view() const { return name; }
};

// Keys made of a fixed prefix and a name out of a vocabulary; all of one kind.
struct Family {
    std::string_view prefix;
    PreferenceKind kind;
    // The names the game composes with; other names make keys no save of ours holds.
    std::span<const std::string_view> names;

    std::string operator()(std::string_view name) const;
    // Whether the key is this family's prefix followed by one of its names.
    bool Holds(std::string_view key) const;
};

// ---- Name vocabularies (spelled exactly; the families differ in case) ----

namespace item {
inline constexpr std::string_view NbrBills = "nbrbills";
inline constexpr std::string_view BillsValue = "billsvalue";
inline constexpr std::string_view Critical = "critical";
inline constexpr std::string_view Headwear = "headwear";
inline constexpr std::string_view Shoes = "shoes";
inline constexpr std::string_view Accessories = "accessories";
inline constexpr std::string_view Scepter = "scepter";
inline constexpr std::string_view Jump = "jump";
// The boosters' strength, bought with rubies; note the case differs from the boosters' own names.
inline constexpr std::string_view MoneyRain = "moneyrain";
inline constexpr std::string_view BillsGun = "billsgun";
inline constexpr std::string_view Multiplicator = "multiplicator";
} // namespace item

// The items bought with money, in panel order; the full reset clears them.
inline constexpr std::array<std::string_view, 8> kMoneyItems = {
    item::NbrBills, item::BillsValue,  item::Critical, item::Headwear,
    item::Shoes,    item::Accessories, item::Scepter,  item::Jump};
// The items bought with rubies (booster strength), in panel order; the full reset keeps them.
inline constexpr std::array<std::string_view, 3> kRubyItems = {item::MoneyRain, item::BillsGun,
                                                               item::Multiplicator};
inline constexpr std::array<std::string_view, 11> kUpgradeItems = {
    item::NbrBills, item::BillsValue, item::Critical,  item::Headwear, item::Shoes,        item::Accessories,
    item::Scepter,  item::Jump,       item::MoneyRain, item::BillsGun, item::Multiplicator};

namespace booster {
inline constexpr std::string_view MoneyRain = "moneyRain";
inline constexpr std::string_view BillsGun = "billsGun";
inline constexpr std::string_view Multiplicator = "multiplicator";
} // namespace booster

inline constexpr std::array<std::string_view, 3> kBoosters = {booster::MoneyRain, booster::BillsGun,
                                                              booster::Multiplicator};

namespace property {
inline constexpr std::string_view ICritical = "ICritical";
inline constexpr std::string_view IOutOfGame = "IOutOfGame";
inline constexpr std::string_view IMoneyMult = "IMoneyMult";
inline constexpr std::string_view IBillsValue = "IBillsValue";
inline constexpr std::string_view Iinfluence = "Iinfluence";
inline constexpr std::string_view ICost = "ICost";
inline constexpr std::string_view Ichest = "Ichest";
inline constexpr std::string_view Ibonus = "Ibonus";
} // namespace property

// In the order of their panel on the home view.
inline constexpr std::array<std::string_view, 8> kProperties = {
    property::IMoneyMult, property::IOutOfGame, property::ICritical, property::IBillsValue,
    property::Iinfluence, property::ICost,      property::Ichest,    property::Ibonus};

namespace achievement {
inline constexpr std::string_view Upgrade = "Upgrade";
inline constexpr std::string_view Tap = "Tap";
inline constexpr std::string_view Denomination = "Denomination";
inline constexpr std::string_view Fire = "Fire";
inline constexpr std::string_view Throw = "Throw";
inline constexpr std::string_view Chest = "Chest";
inline constexpr std::string_view Location = "Location";
inline constexpr std::string_view BillsGunBonus = "BillsGunBonus";
inline constexpr std::string_view MoneyRainBonus = "MoneyRainBonus";
inline constexpr std::string_view Battle = "Battle";
} // namespace achievement

inline constexpr std::array<std::string_view, 10> kAchievements = {
    achievement::Upgrade,        achievement::Tap,   achievement::Denomination, achievement::Fire,
    achievement::Throw,          achievement::Chest, achievement::Location,     achievement::BillsGunBonus,
    achievement::MoneyRainBonus, achievement::Battle};

namespace shop {
inline constexpr std::string_view X2Money = "x2money";
inline constexpr std::string_view X2Battle = "x2battle";
inline constexpr std::string_view X2MoneyRain = "x2moneyrain";
inline constexpr std::string_view X2MoneyThrow = "x2moneythrow";
inline constexpr std::string_view X2Multiplicator = "x2multiplicator";
} // namespace shop

inline constexpr std::array<std::string_view, 5> kShopUpgrades = {
    shop::X2Money, shop::X2Battle, shop::X2MoneyRain, shop::X2MoneyThrow, shop::X2Multiplicator};

namespace timer {
// The booster chest's offer (data/timers.json names it).
inline constexpr std::string_view OfferBoosterChest = "offerBoosterChest";
} // namespace timer

inline constexpr std::array<std::string_view, 1> kCountdowns = {timer::OfferBoosterChest};

// ---- Single keys ----

using enum engine::PreferenceKind;

// Currencies and the throw value.
inline constexpr Key Money{"money", Float};
inline constexpr Key Ruby{"ruby", Int};
inline constexpr Key Influence{"influence", Int};
inline constexpr Key MoneyValue{"moneyValue", Float};

// Stage, boss battle and level progression.
inline constexpr Key FirstInit{"firstInit", Int};
inline constexpr Key Level{"level", Int};
inline constexpr Key CurrStep{"currStep", Int};
inline constexpr Key CurrMoney{"currMoney", Float};
inline constexpr Key MoneyNeed{"moneyNeed", Float};
inline constexpr Key LastMoneyNeed{"lastMoneyNeed", Float};
inline constexpr Key BossMoneyNeed{"bossMoneyNeed", Float};
inline constexpr Key GainBoss{"gainBoss", Float};
inline constexpr Key Tuto{"tuto", Int};

// Upgrades.
inline constexpr Key MultN{"multN", Int};
inline constexpr Key TutoUpgrade{"tutoUpgrade", Int};
// How many levels a press of an upgrade row's buy button buys: 0 one, 1 up to ten, 2 as many as
// the wallet pays (absent: one).
inline constexpr Key BuyAmount{"buyAmount", Int};

// Tutorial, settings and boot.
inline constexpr Key TutoUI{"tutoUI", Int};
inline constexpr Key Vol{"Vol", Int};
inline constexpr Key Vib{"Vib", Int};
inline constexpr Key Notif{"Notif", Int};
inline constexpr Key Privacy{"privacy", Int};
inline constexpr Key IsFirstTime{"isFirstTime", Int};
inline constexpr Key Consents{"consents", Int};
// The language the player chose in the settings (strings::Language's number; absent: the
// device's). It travels with the save, as the sound and vibration choices do.
inline constexpr Key Language{"language", Int};
// The background music, beside the sound switch "Vol" (which silences it with everything): 1 turns
// it off (absent or 0: on), and its level, a share from 0 to 1 (absent: the default). They travel
// with the save, as the sound choice does.
inline constexpr Key MusicOff{"musicOff", Int};
inline constexpr Key MusicLevel{"musicLevel", Float};
// The size of the texts chosen in the settings: 0 as set (absent too), 1 a quarter larger, 2 half
// as large again.
inline constexpr Key TextSize{"textSize", Int};
// Frames drawn calm (reduced motion): 1 on, 0 off, absent while the player has not chosen (the
// device's own wish holds then). A choice of this device; it stays on the device.
inline constexpr Key ReduceMotion{"reduceMotion", Int};

// Network clock, daily and offline rewards.
inline constexpr Key FirstTime{"firstTime", Int};
inline constexpr Key StartDaily{"startDaily", Int};
inline constexpr Key CurrentDay{"currentDay", Int};
inline constexpr Key CurrentTimeHours{"currentTimeHours", Float};
inline constexpr Key CurrentTimeMinuts{"currentTimeMinuts", Float};
inline constexpr Key CurrentTimeSecond{"currentTimeSecond", Float};
inline constexpr Key EndTimeHours{"endTimeHours", Float};
inline constexpr Key EndTimeMinuts{"endTimeMinuts", Float};
inline constexpr Key EndTimeSecond{"endTimeSecond", Float};
inline constexpr Key Total{"Total", Float};
inline constexpr Key TotalHours{"totalHours", Float};
inline constexpr Key DailyAlert{"DailyAlert", Int};

// The statistics list, counted from the version that brought it (older play is not in them).
// Whole seconds of play in the foreground.
inline constexpr Key StatsSecondsPlayed{"statsSecondsPlayed", Int};
// Taps that threw a bill (swipes, the bills gun and the rain are not taps).
inline constexpr Key StatsTapThrows{"statsTapThrows", Int};
inline constexpr Key StatsDanceMoves{"statsDanceMoves", Int};
// Every amount added to the wallet (step gains, battle rewards, offline earnings, daily gifts,
// money chests), in the wallet's own float.
inline constexpr Key StatsMoneyEarned{"statsMoneyEarned", Float};
// The largest single throw (the rain's included, the cups' not).
inline constexpr Key StatsBestThrow{"statsBestThrow", Float};
inline constexpr Key StatsBossWon{"statsBossWon", Int};
inline constexpr Key StatsBossLost{"statsBossLost", Int};
inline constexpr Key StatsRestarts{"statsRestarts", Int};
inline constexpr Key StatsInfluenceEarned{"statsInfluenceEarned", Int};
inline constexpr Key StatsRubiesEarned{"statsRubiesEarned", Int};
inline constexpr Key StatsRubiesSpent{"statsRubiesSpent", Int};
// A time of day kept in three keys.
struct TimeOfDayKeys {
    Key hours;
    Key minutes;
    Key seconds;
};
// The network time stored at the last save, and the one read at this start.
inline constexpr TimeOfDayKeys CurrentTime{CurrentTimeHours, CurrentTimeMinuts, CurrentTimeSecond};
inline constexpr TimeOfDayKeys EndTime{EndTimeHours, EndTimeMinuts, EndTimeSecond};
// The time-away check's count of seconds played on this device; it stays on the device.
inline constexpr Key ClockPlaySeconds{"clockPlaySeconds", Int};

inline constexpr std::array kSingleKeys = {Money,
                                           Ruby,
                                           Influence,
                                           MoneyValue,
                                           FirstInit,
                                           Level,
                                           CurrStep,
                                           CurrMoney,
                                           MoneyNeed,
                                           LastMoneyNeed,
                                           BossMoneyNeed,
                                           GainBoss,
                                           Tuto,
                                           MultN,
                                           TutoUpgrade,
                                           BuyAmount,
                                           TutoUI,
                                           Vol,
                                           Vib,
                                           Notif,
                                           Privacy,
                                           IsFirstTime,
                                           Consents,
                                           Language,
                                           MusicOff,
                                           MusicLevel,
                                           TextSize,
                                           ReduceMotion,
                                           FirstTime,
                                           StartDaily,
                                           CurrentDay,
                                           CurrentTimeHours,
                                           CurrentTimeMinuts,
                                           CurrentTimeSecond,
                                           EndTimeHours,
                                           EndTimeMinuts,
                                           EndTimeSecond,
                                           Total,
                                           TotalHours,
                                           DailyAlert,
                                           StatsSecondsPlayed,
                                           StatsTapThrows,
                                           StatsDanceMoves,
                                           StatsMoneyEarned,
                                           StatsBestThrow,
                                           StatsBossWon,
                                           StatsBossLost,
                                           StatsRestarts,
                                           StatsInfluenceEarned,
                                           StatsRubiesEarned,
                                           StatsRubiesSpent,
                                           ClockPlaySeconds};

// ---- Composed keys ----

// An item's class level, under its bare name: 0 locked, 1 unlocked, one more every 25 levels.
inline constexpr Family ClassLevel{"", Int, kUpgradeItems};
// Upgrades bought for an item.
inline constexpr Family LevelItem{"levelItem", Int, kUpgradeItems};
// The price of an item's next upgrade.
inline constexpr Family PriceItem{"priceItem", Float, kUpgradeItems};
// An item's current effect value ("moneyValue" + item; the bare "moneyValue" is the throw value).
inline constexpr Family ItemValue{"moneyValue", Float, kUpgradeItems};

inline constexpr Family InfluenceLevel{"influenceLevel", Int, kProperties};
inline constexpr Family InfluencePrice{"influencePrice", Int, kProperties};
// A property's multiplier; 0 or less (or absent) means none was bought.
inline constexpr Family InfluenceMultiplier{"variableValueInfluence", Float, kProperties};

// Charges of a booster owned.
inline constexpr Family BonusCount{"bonusCount", Int, kBoosters};
// A permanent ruby-shop upgrade is owned (presence, value 1).
inline constexpr Family ShopUpgrade{"pUpgrade", Int, kShopUpgrades};

inline constexpr Family AchievementGoal{"achievementGoal", Float, kAchievements};
inline constexpr Family AchievementState{"achievementState", Float, kAchievements};
inline constexpr Family AchievementLevel{"achievementLevel", Int, kAchievements};

// Seconds left on a countdown.
inline constexpr Family TimeLeft{"timeLeft", Float, kCountdowns};
// A countdown has run out, under its bare name.
inline constexpr Family CountdownDone{"", Int, kCountdowns};

inline constexpr std::array kFamilies = {
    ClassLevel,       LevelItem,           PriceItem,  ItemValue,    InfluenceLevel,
    InfluencePrice,   InfluenceMultiplier, BonusCount, ShopUpgrade,  AchievementGoal,
    AchievementState, AchievementLevel,    TimeLeft,   CountdownDone};

// ---- Composed keys the code names directly ----
// Spelled out so a read costs no composing; a test holds each to its family's composition.

inline constexpr Key ItemValueNbrBills{"moneyValuenbrbills", Float};
inline constexpr Key ItemValueBillsValue{"moneyValuebillsvalue", Float};
inline constexpr Key ItemValueCritical{"moneyValuecritical", Float};
inline constexpr Key ItemValueMoneyRain{"moneyValuemoneyrain", Float};
inline constexpr Key ItemValueBillsGun{"moneyValuebillsgun", Float};
inline constexpr Key ItemValueMultiplicator{"moneyValuemultiplicator", Float};

inline constexpr Key InfluenceMultiplierICritical{"variableValueInfluenceICritical", Float};
inline constexpr Key InfluenceMultiplierIOutOfGame{"variableValueInfluenceIOutOfGame", Float};
inline constexpr Key InfluenceMultiplierIMoneyMult{"variableValueInfluenceIMoneyMult", Float};
inline constexpr Key InfluenceMultiplierIBillsValue{"variableValueInfluenceIBillsValue", Float};
inline constexpr Key InfluenceMultiplierIinfluence{"variableValueInfluenceIinfluence", Float};
inline constexpr Key InfluenceMultiplierICost{"variableValueInfluenceICost", Float};
inline constexpr Key InfluenceMultiplierIchest{"variableValueInfluenceIchest", Float};
inline constexpr Key InfluenceMultiplierIbonus{"variableValueInfluenceIbonus", Float};

inline constexpr Key ShopUpgradeX2Money{"pUpgradex2money", Int};
inline constexpr Key ShopUpgradeX2Battle{"pUpgradex2battle", Int};
inline constexpr Key ShopUpgradeX2MoneyRain{"pUpgradex2moneyrain", Int};
inline constexpr Key ShopUpgradeX2MoneyThrow{"pUpgradex2moneythrow", Int};
inline constexpr Key ShopUpgradeX2Multiplicator{"pUpgradex2multiplicator", Int};

inline constexpr Key AchievementStateUpgrade{"achievementStateUpgrade", Float};
inline constexpr Key AchievementStateTap{"achievementStateTap", Float};
inline constexpr Key AchievementStateDenomination{"achievementStateDenomination", Float};
inline constexpr Key AchievementStateFire{"achievementStateFire", Float};
inline constexpr Key AchievementStateThrow{"achievementStateThrow", Float};
inline constexpr Key AchievementStateChest{"achievementStateChest", Float};
inline constexpr Key AchievementStateLocation{"achievementStateLocation", Float};
inline constexpr Key AchievementStateBillsGunBonus{"achievementStateBillsGunBonus", Float};
inline constexpr Key AchievementStateMoneyRainBonus{"achievementStateMoneyRainBonus", Float};
inline constexpr Key AchievementStateBattle{"achievementStateBattle", Float};

// ---- Lookups ----

// The kind of a key the game writes, composed ones included; nothing for a key it never writes.
std::optional<PreferenceKind> SavedKeyKind(std::string_view key);

// Keys that belong to this device and never travel with an exported save.
bool IsDeviceLocalKey(std::string_view key);

} // namespace keys
