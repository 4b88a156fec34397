#pragma once

#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "utility/MonoSingleton.h"

#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

// The boosters: money rain (the game throws by itself at random points of the screen), the bills
// gun (holding the screen fires bills) and the x3 multiplicator (golden bills worth three times as
// much). The player holds them in stock and starts one with its button under `Bonus`; the button
// counts the booster's time down, and the stop brings the day back unless a boss battle runs.
// The three flags tell the rest of the game which boosters run.
class BonusManager : public MonoSingleton<BonusManager> {
public:
    static constexpr const char* kTypeName = "BonusManager";

    static bool moneyRain;
    static bool billsGun;
    static bool multiplicator;

    float durationMoneyRain = 0;
    float durationBillsGun = 0;
    float durationMultiplicator = 0;
    float cadenceRain = 0;
    int currBonus = 0;
    std::string bonusDenomination;

    // The money-rain effect: a particle system with two child systems (children 0 and 1).
    engine::GameObject* MoneyRain = nullptr;
    // The bills-gun effect: every child carries a particle system.
    engine::GameObject* BillsGun = nullptr;
    // Floating value text thrown instead of the usual one while the x3 multiplicator runs.
    engine::GameObject* MultiplicatorDX = nullptr;
    // The booster buttons "moneyRain", "billsGun", "multiplicator", in this order; each has its
    // stock or countdown text as child 1 and its cover as child 2.
    engine::GameObject* Bonus = nullptr;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Draws every button from its stock: enabled with stock, covered without.
    void CheckBonus();
    // Starts the named booster if there is stock, using one unit; a running one restarts at its
    // full time.
    void StartBonus(const std::string& bonusName);
    // The button at `currBonus` becomes pressable (SetActive) or covered (Desactive), showing the
    // stock of booster `t`.
    void SetActive(const std::string& t);
    void Desactive(const std::string& t);
    engine::Sequence StopBonus(std::string bonusName);
    // One money-rain throw, then the next after 1 / cadenceRain seconds while the rain runs.
    void MoneyRainLoop();

private:
    void StartMoneyRain(float timeFactor);
    void StartBillsGun(float timeFactor);
    void StartMultiplicator(float timeFactor);
    // Counts a running booster's time down on its button and stops it at 0.
    void CountDown(float& timeLeft, std::size_t button, const char* bonusName);
    void FireBillsGun();
    void ShowStock(const std::string& t, bool interactable);
    engine::Button* ButtonAt(std::size_t index) const;
    engine::Text* CountTextAt(std::size_t index) const;
    static void DayLookUnlessBoss();
};
