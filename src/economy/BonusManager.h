#pragma once

#include "engine/GameObject.h"
#include "utility/MonoSingleton.h"

// The boosters. Their flags tell the rest of the game which boosters run; the booster buttons,
// their stock and their timers come with the booster menu.
class BonusManager : public MonoSingleton<BonusManager> {
public:
    static constexpr const char* kTypeName = "BonusManager";

    static bool moneyRain;
    static bool billsGun;
    static bool multiplicator;

    // Floating value text thrown instead of the usual one while the x3 multiplicator runs.
    engine::GameObject* MultiplicatorDX = nullptr;
};
