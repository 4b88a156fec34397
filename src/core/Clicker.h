#pragma once

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Texture.h"
#include "utility/MonoSingleton.h"

#include <memory>
#include <vector>

// Turns the player's touches into thrown banknotes: taps and swipes throw, repeated dance moves
// build a hot streak that multiplies throws, and every throw shows its value at the finger and
// fills the current step.
class Clicker : public MonoSingleton<Clicker> {
public:
    static constexpr const char* kTypeName = "Clicker";

    // Throws counted for the "Tap" achievement since the menu controller last collected them.
    static float clickCounter;

    engine::Vector2 firstPressPos{};
    engine::Vector2 secondPressPos{};
    engine::Vector2 lastFrameSecondPressPos{};
    engine::Vector2 currentSwipe{};
    bool isActive = true;
    int swipeCount = 0;
    float timeSwap = 0;
    bool isReset = false;
    bool isHot = false;
    float criticalMult = 1;
    int clickCount = 0;
    float billsGunrate = 0;
    float timer = 0;
    float initTimer = 0.02f;
    float maxTimeBtwSwipe = 1.5f;

    engine::GameObject* FxUI = nullptr;
    engine::GameObject* FxUICup = nullptr;
    engine::GameObject* MoneyThrow = nullptr;
    engine::GameObject* Canvas = nullptr;
    // Where the cups' payouts show, over the cups (Canvas when there is none).
    engine::GameObject* CupCanvas = nullptr;
    std::vector<engine::GameObject*> Smoke;
    std::vector<engine::GameObject*> Fire;
    engine::GameObject* Firework = nullptr;
    std::vector<std::shared_ptr<engine::Texture>> billTexture;
    std::shared_ptr<engine::Material> billMat;
    std::vector<engine::Color> BonusColor;
    engine::Color MultiplicatorColor{};

    void Start() override;
    void Update() override;

    void SpawnMoney(engine::Vector3 pos, bool hardVib, bool bonus);
    void SpawnMoneyFromCat(engine::Vector3 pos, float moneyfromCup);
    void SwipeBaby();
    void Reset();

private:
    void TouchBegan(engine::Vector2 finger);
    void TouchHeld(engine::Vector2 finger);
    void TouchEnded(engine::Vector2 finger);
    engine::Sequence CoolDown();
    // Multiplies the throw by the hot streak and sets the critical factor; returns the factor.
    float HotStreakFactor();
    void SetEffectsLooping(bool loop);
    static int TenthOfScreen();
};
