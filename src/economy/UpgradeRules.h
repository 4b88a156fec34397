#pragma once

// What each upgrade item is worth, in one table: its first value, what a level adds, how its
// price grows, when a ruby item unlocks, how its row describes it and whether it fills the cup.
// The rows of the upgrade panel and the stage's cup payout read it; nothing branches on an
// item's name.

#include <span>
#include <string_view>

// How a row words its item's value.
enum class ItemDescription {
    // The value (times the property's multiplier, when one was bought) in its words.
    Amount,
    // "Have c% chance to make xA-B more money", around the critical multiplier.
    CriticalChance,
    // "+value bills per second from cup".
    CupIncome,
};

// The critical item's tier from an item level on: its multiplier centre and its chance.
struct CriticalTier {
    int fromLevel;
    int multN;
    float value;
};

struct ItemRule {
    std::string_view name;
    // The key of the row's title in the string tables.
    std::string_view title;
    float firstValue;
    // What a level bought with money adds in the item's first class, and in the classes after it.
    float step;
    float laterStep;
    // Each level's price is the last one times this.
    float factor;
    // The player level a ruby item unlocks at; 0: the row's place in the panel decides.
    int rubyLevelNeed;
    ItemDescription description;
    // For Amount: the influence property whose multiplier scales the shown value (empty: none),
    // the decimals shown, and the key of the words around the value (its "%value").
    std::string_view multiplier;
    int decimals;
    std::string_view valueText;
    // The critical multiplier's centre seeded with the first value (0: the item has none).
    int firstMultN;
    // Tiers reached at class-ups, by item level (empty: the value stays as bought).
    std::span<const CriticalTier> tiers;
    // Its value is paid out by the cup once the item has a level.
    bool fillsCup;
    // Each level bought counts towards the "Denomination" achievement.
    bool countsDenomination;
};

// Every item of the panel, in panel order.
std::span<const ItemRule> ItemRules();
// The rule of an item; an unknown name gets the plain rule of its kind (money or ruby).
const ItemRule& RuleFor(std::string_view name, bool isBonus);
// The tier of the critical item for an item level: the tier whose levels hold it, else the last.
// The rule must have tiers.
const CriticalTier& TierAt(const ItemRule& rule, int levelItem);
