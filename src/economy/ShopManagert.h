#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

// One row of the ruby shop. Its settings make it one of three kinds:
//  - a money chest (isChest): five boss rewards paid into the wallet at once;
//  - a booster chest (isChest and isBooster): one or more units of a random booster, shown by the
//    chest animation of `BonusSpawn`;
//  - a permanent upgrade (pUpgrade): bought once, it writes the marker "pUpgrade" + variableName
//    that the rest of the game tests for ("x2money" doubles every step gain, "x2battle" doubles the
//    boss battle's time, "x2moneyrain", "x2moneythrow" and "x2multiplicator" make a booster last
//    1.5 times as long).
// Everything is paid in rubies; without enough of them a press does nothing at all. The row's child
// 0 is its buy button, whose child 0 is the ruby icon and child 1 the price; its child "UIFx" holds
// the burst a buy sets off.
class ShopManagert : public engine::Component {
public:
    // A booster chest's button stays disabled this long after a buy: the chest animation's time.
    static constexpr float kChestSeconds = 2.5f;
    // The chest's pulse comes with the booster it shows.
    static constexpr float kChestPulseSeconds = 1;
    // A chest with the helicopter's multiplier gives that many units, up to this many.
    static constexpr int kMostBoostersAChest = 1000;

    bool isChest = false;
    bool isBooster = false;
    bool pUpgrade = false;
    float gainmoneyChest = 0;
    int rubyNeed = 0;
    std::string variableName;
    // The money chest's description line.
    engine::Text* descText = nullptr;
    // The chest animation: an animator with the state "BonusSpawn"; its child 1 holds the pictures
    // of money rain, bills gun and multiplicator, in that order, each with its "+N" text as child 1.
    engine::GameObject* BonusSpawn = nullptr;

    void Start() override;
    // A money chest works out its amount from the current boss reward; a permanent upgrade already
    // bought shows "MAX" on its disabled button.
    void Check();
    // The row's buy button, pressed.
    void Buy(engine::Button& b);

    std::string_view TypeName() const override { return "ShopManagert"; }

private:
    bool Pay();
    void OpenMoneyChest();
    void OpenBoosterChest(engine::Button& b);
    void GrantBooster();
};
