#pragma once

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "utility/MonoSingleton.h"

#include <memory>

// Turns thrown money into progress: the steps of a level, the timed boss battle on step 9, the
// win that raises every goal and opens the next level, the day and night sky, the stage and
// battle lights, and the money cups that pay the owned cup items every second.
class LevelManager : public MonoSingleton<LevelManager> {
public:
    static constexpr const char* kTypeName = "LevelManager";

    int currStep = 0;
    int totalStep = 10;
    float currMoney = 0;
    float moneyNeed = 0;
    float bossMoneyNeed = 0;
    float gainBoss = 0;
    int level = 0;
    int tuto = 0;
    float gain = 0;
    float cubeMapExposure = 1.42f;
    bool isBoss = false;
    bool isActive = false;
    float timeLeft = 30;
    bool isLoseBoos = false;
    bool isCup = false;
    float timerCup = 1;
    float moneyfromCup = 0;

    engine::Image* StepFill = nullptr;
    engine::Image* LevelFill = nullptr;
    engine::Text* MoneyNeed = nullptr;
    engine::GameObject* StepUI = nullptr;
    engine::GameObject* StepPass = nullptr;
    engine::GameObject* People = nullptr;
    std::shared_ptr<engine::Material> Cubemap;
    engine::GameObject* Player = nullptr;
    engine::GameObject* Chrono = nullptr;
    engine::GameObject* Light = nullptr;
    engine::GameObject* CupL = nullptr;
    engine::GameObject* CupR = nullptr;
    engine::GameObject* BossButton = nullptr;

    // Where the two cups pay out on the reference screen; in a taller or wider window the payouts
    // follow the top corners, as the cups do.
    static constexpr engine::Vector3 kCupLeftPayout{91.5f, 1756, 0};
    static constexpr engine::Vector3 kCupRightPayout{1038, 1756, 0};

    void Start() override;
    void Update() override;

    void AddMoney(float money);
    void PassStep();
    void PassLevel();
    void MoveToBoss();
    void RefreshStep();
    void RefreshLevel();
    void RefreshUI();
    void CheckMoneyFromCup();
    void ChangeToNigh();
    void ChangeToDay();
    engine::Sequence MoveToNextLevel();
    // Ends what the run still has under way (a battle or its intro, a lost battle waiting for its
    // retry, a step being completed) so that a full reset starts the next run clean.
    void AbandonRun();

private:
    engine::Sequence StepSequence(float money);
    engine::Sequence BattleSequence();
    engine::Sequence NewLevelSequence();
    // Seconds of a boss battle: 30, or 60 with the battle upgrade.
    static float BattleTime();
    void ShowChrono();
    // Cross-fades the stage light (child 0 of Light) and the battle light (child 1) over 1 s.
    void FadeLights(float stageFrom, float stageTo, float battleFrom, float battleTo);
    void LoseBattle();
    // Back to step 8 with the step goal kept aside, the timer reset and hidden.
    void BackToStep8();
    // Keeps the step goal aside, takes the boss goal, turns to night and flushes the store.
    void TakeBossGoal();
    void FadeExposure(float to, float duration);
    void WinLevel();
    // Ours, beside the rules: the reward just won, shown over the new-level sequence.
    void ShowWinReward();
    void ReachBoss();
};
