#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "save/SavedKeys.h"

#include <optional>
#include <string>

struct ItemRule;

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

// One upgrade row of the clothes upgrade panel: it owns one item (named by `variableName`), keeps
// the item's class level, item level, price and value in the saved keys composed from that name,
// draws itself from them and sells the next level when its buy button is pressed. Eight items are
// paid with money (the per-throw value, the critical chance and the cup income), three with
// rubies (the boosters' strength). Every 25 item levels the item moves up a class: the character
// celebrates, is redressed and, for the critical item, the chance moves to a higher tier.
//
// The game manager re-runs a row's first-frame set-up (Start) to make it re-read its keys and
// redraw; the row keeps nothing that the keys do not hold.
class UpgradeManger : public engine::Component {
public:
    std::string variableName;
    float moneyValue = 0;
    float price = 0;
    int levelItem = 0;
    float startingPrice = 0;
    int levelNeed = 0;
    int multN = 0;
    bool isClothes = false;
    bool isBonus = false;
    engine::GameObject* Player = nullptr;
    // The level badge; its child 0 carries the text "lvl " + level.
    engine::GameObject* LevelItem = nullptr;
    engine::Image* BarrFill = nullptr;
    engine::Text* descText = nullptr;
    // Its parent is the buy button (a button and a LongClickButton); the button's child 0 is the
    // price icon, hidden at "MAX".
    engine::Text* priceText = nullptr;
    engine::Text* Title = nullptr;
    // Optional: the item's looks on the character, one child per class level from 2 on.
    engine::GameObject* ObjectAssociate = nullptr;
    // The buy button's colour, and its colour once a ruby item is at "MAX" (it reads finished,
    // not merely too dear).
    engine::Color BuyColor = engine::Color::White();
    engine::Color MaxColor = engine::Color::White();

    // The first-frame set-up: unlocks the row at its level and seeds the item's first value.
    void Start() override;
    void Refresh();
    // Writes the row's texts from what it holds (its title, value, price and level), in the
    // language shown now; nothing else changes.
    void WriteTexts();
    // Buys the next level if the wallet (or the rubies) can pay for it.
    void Upgrade();

    // The row's description for a value of the item and a critical multiplier's centre.
    std::string DescriptionOf(float value, int multNCentre) const;

    std::string_view TypeName() const override { return "UpgradeManger"; }

private:
    // Levels bought with rubies are whole numbers of rubies, capped at five.
    void UpgradeWithRubies();
    void UpgradeWithMoney();
    // One level more: its keys written and flushed, the class-up checked, the row redrawn.
    void KeepLevel(float storedPrice, float storedValue, bool moneyItem);
    // Every 25th level: a class up, the critical tier (money items) and the celebration.
    void ClassUpCheck(bool moneyItem);
    void Celebrate();
    // Every row follows the new balance; the row's own effect plays.
    void CommonTail();
    // The item's first value, and the critical multiplier's first centre where the item has one.
    void SeedFirstValue(const ItemRule& rule);
    void ResetToFirstValue();
    void ShowLevel(int classLevel);
    void SetBuyButton(bool enabled, bool max);
    void ShowVariant(int classLevel);
    std::string Description() const;
    // The item's class level lives under its bare name.
    std::string ClassKey() const { return keys::ClassLevel(variableName); }

    std::optional<engine::Color> disabledTint_; // the buy button's own, kept while it shows "MAX"
};
