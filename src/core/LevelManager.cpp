#include "core/LevelManager.h"

#include "strings/Strings.h"

#include "core/CameraManager.h"
#include "core/Clicker.h"
#include "core/GameLog.h"
#include "core/GameManager.h"
#include "core/NumberFormat.h"
#include "core/PlayStatistics.h"
#include "core/ValueText.h"
#include "economy/UpgradeRules.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "save/SavedKeys.h"
#include "sound/GameSounds.h"
#include "ui/Announcer.h"
#include "ui/TutoManager.h"
#include "ui/UIManager.h"
#include "utility/ExtMono.h"
#include "utility/Pellam.h"

#include <climits>
#include <cmath>

using engine::Prefs;
using PellamUtilities::Pellam;

namespace {

// Multipliers that WinLevel applies to the boss goal and to the ordinary step goal.
struct GoalFactors {
    float boss;
    float step;
};

// How much the goals grow when level L is won.
GoalFactors GoalFactorsAfter(int level) {
    switch (level) {
    case 1:
        return {3, 20};
    case 2:
        return {6, 4};
    case 3:
        return {6, 2};
    case 4:
    case 5:
        return {2, 1.5f};
    default:
        return {2, 2};
    }
}

// A player who does not see the timer is told when this many seconds of a battle are left.
constexpr float kSecondsLeftSaid = 10;

// One more, staying a valid number for a save that already holds the largest one.
int OneMore(int value) {
    return value < INT_MAX ? value + 1 : value;
}

// These are the first levels of each new location in GameManager::LocationForLevel, and the two
// must stay in step.
bool IsNewLocationLevel(int level) {
    return level == 3 || level == 6 || level == 8 || level == 11 || level == 13;
}

void Trigger(engine::GameObject* object, const char* trigger) {
    if (object) {
        if (auto* animator = object->GetComponent<engine::Animator>()) {
            animator->SetTrigger(trigger);
        }
    }
}

// The cups sit at the window's top corners: a payout keeps its place on the reference screen and
// moves with its corner when the window shows more than that.
engine::Vector3 AtTopCorner(engine::Vector3 reference) {
    const engine::Vector2 low = engine::Screen::visibleMin(), high = engine::Screen::visibleMax();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Points left of the middle follow the left edge, the others the right. With a width of 1080
    // and a visible range of -100 to 1180, x 91.5 moves to -8.5 and x 1038 to 1138.
    const float dx = reference.x < width / 2 ? low.x : high.x - width;
    return {reference.x + dx, reference.y + (high.y - height), reference.z};
}

void SetLightIntensity(engine::GameObject* lights, std::size_t child, float intensity) {
    if (engine::GameObject* holder = lights ? lights->childAt(child) : nullptr) {
        if (auto* light = holder->GetComponent<engine::Light>()) {
            light->intensity = intensity;
        }
    }
}

// The menu controller's object `field`, or null when the scene has no controller (which is logged).
engine::GameObject* UiObject(engine::GameObject* UIManager::*field) {
    UIManager* ui = UIManager::Instance();
    return ui ? ui->*field : nullptr;
}

bool MenuOpen() {
    UIManager* ui = UIManager::Instance();
    return ui && ui->menuOpen;
}

void CheckTutorial() {
    if (TutoManager* tuto = TutoManager::Instance()) {
        tuto->TutoCheck();
    }
}

// Stops the money thrower for a sequence of the stage, its hot streak with it.
void HoldTheThrower() {
    if (Clicker* clicker = Clicker::Instance()) {
        clicker->isActive = false;
        clicker->isHot = false;
        clicker->Reset();
    }
}

void ReleaseTheThrower() {
    if (Clicker* clicker = Clicker::Instance()) {
        clicker->isActive = true;
    }
}

} // namespace

float LevelManager::BattleTime() {
    return Prefs::HasKey(keys::ShopUpgradeX2Battle) ? 60.0f : 30.0f;
}

void LevelManager::Start() {
    if (Prefs::HasKey(keys::ShopUpgradeX2Battle)) {
        timeLeft = 60;
    }
    GameManager* game = GameManager::Instance();
    Player = game ? game->Player : nullptr;
    Prefs::SetFloat(keys::CurrMoney, 0);
    RefreshStep();
    RefreshLevel();
    RefreshUI();
    CheckMoneyFromCup();
    if (currStep == 9) {
        ChangeToNigh();
        StartCoroutine(BattleSequence());
        return;
    }
    ChangeToDay();
    FadeLights(0, 1, 1, 0);
}

void LevelManager::FadeLights(float stageFrom, float stageTo, float battleFrom, float battleTo) {
    Pellam::Interp([this](float v) { SetLightIntensity(Light, 0, v); }, stageFrom, stageTo, 1);
    Pellam::Interp([this](float v) { SetLightIntensity(Light, 1, v); }, battleFrom, battleTo, 1);
}

void LevelManager::Update() {
    if (isCup) {
        timerCup -= engine::Time::deltaTime();
        if (timerCup <= 0) {
            if (Clicker* clicker = Clicker::Instance()) {
                clicker->SpawnMoneyFromCat(AtTopCorner(kCupLeftPayout), moneyfromCup);
                clicker->SpawnMoneyFromCat(AtTopCorner(kCupRightPayout), moneyfromCup);
            }
            timerCup = 1;
        }
    }
    if (Cubemap) {
        Cubemap->SetFloat("_Exposure", cubeMapExposure);
    }
    if (isBoss) {
        const float before = timeLeft;
        timeLeft -= engine::Time::deltaTime();
        if (before > kSecondsLeftSaid && timeLeft <= kSecondsLeftSaid && timeLeft > 0) {
            Say(Spoken::SecondsLeft, {{"seconds", FormatFixed(kSecondsLeftSaid, 0)}});
        }
        ShowChrono();
        if (timeLeft <= 0) {
            LoseBattle();
        }
    }
}

void LevelManager::ShowChrono() {
    if (!Chrono) {
        return;
    }
    if (engine::GameObject* seconds = Chrono->descendantAt({0, 0})) {
        if (auto* text = seconds->GetComponent<engine::Text>()) {
            text->text = FormatFixed(timeLeft, 0) + "s";
        }
    }
    if (engine::GameObject* bar = Chrono->descendantAt({1, 0})) {
        if (auto* fill = bar->GetComponent<engine::Image>()) {
            fill->fillAmount = timeLeft / BattleTime();
        }
    }
}

void LevelManager::LoseBattle() {
    engine::Log::Info(gamelog::Play, "You Loose! Now Move to step 8");
    PlayStatistics::CountBossBattle(false);
    GameSounds::Play(GameSound::Lost);
    // The player is told, in a title like the others, as the stage goes back to step 8.
    Trigger(UiObject(&UIManager::TimesUp), "Start");
    Say(Spoken::BattleLost);
    BossButton->SetActive(true);
    isLoseBoos = true;
    BackToStep8();
    Start();
}

void LevelManager::AddMoney(float money) {
    // Money that arrives while a completion plays is dropped, not saved up for the next step.
    if (!isActive) {
        StartCoroutine(StepSequence(money));
    }
}

engine::Sequence LevelManager::StepSequence(float money) {
    currMoney += money;
    Prefs::SetFloat(keys::CurrMoney, currMoney);
    if (currMoney < moneyNeed) {
        GameSounds::PlayCoin(currMoney / moneyNeed);
        RefreshLevel();
        RefreshStep();
        RefreshUI();
        co_return;
    }

    Prefs::SetFloat(keys::AchievementStateFire, Prefs::GetFloat(keys::AchievementStateFire) + 1);
    // The goal of step 9 is the boss's: reaching it wins the battle.
    GameSounds::Play(currStep == 9 ? GameSound::Won : GameSound::Step);
    isBoss = false;
    isActive = true;
    engine::Haptics::Pulse(engine::HapticKind::Warning);
    currMoney = moneyNeed;
    RefreshUI();
    Pellam::Bounce(StepUI->transform(), engine::Vector3{1.3f, 1.3f, 1.3f}, 0.2f, 0.1f);
    ExtMono::Invoke(
        *this, [this] { StepUI->SetActive(false); }, 0.35f);
    ExtMono::Invoke(
        *this, [this] { Trigger(Player, "Salto"); }, 0.3f);
    co_await engine::WaitSeconds{1.4f};

    if (!MenuOpen()) {
        StepPass->SetActive(true);
        engine::Haptics::Pulse(engine::HapticKind::Success);
        if (CameraManager* camera = CameraManager::Instance()) {
            camera->BigShakeCam(0.5f);
        }
    }
    co_await engine::WaitSeconds{0.6f};

    int tutoUI = Prefs::GetInt(keys::TutoUI);
    if (tutoUI == 2 || tutoUI == 3) {
        CheckTutorial();
    }
    isActive = false;
    if (!MenuOpen()) {
        StepUI->SetActive(true);
    }
    currMoney = 0;
    Prefs::SetFloat(keys::CurrMoney, currMoney);
    currStep = OneMore(currStep);
    Prefs::SetInt(keys::CurrStep, currStep);
    if (currStep == 2 && level == 1) {
        Prefs::SetInt(keys::Tuto, 1);
    }
    // Step 9 leads into the boss battle, which is told as it starts.
    if (currStep < 9) {
        Say(Spoken::StepPassed, {{"steps", std::to_string(totalStep)}, {"step", std::to_string(currStep)}});
    }
    if (currStep == 9) {
        ReachBoss();
    }
    if (currStep == 10) {
        WinLevel();
        ShowWinReward();
    }

    if (GameManager* game = GameManager::Instance()) {
        game->IncreaseMoney(gain);
    }
    ExtMono::Invoke(
        *this, [this] { StepPass->SetActive(false); }, 1);
    if (engine::Camera* camera = engine::Camera::main()) {
        Pellam::LocalPosition(camera->transform(), engine::Vector3{0, 2.22f, -9.9f}, 0.2f);
        Pellam::LocalEuler(camera->transform(), engine::Vector3{4.896f, 0, 0}, 0.2f);
    }
    RefreshLevel();
    RefreshStep();
    RefreshUI();
}

void LevelManager::ShowWinReward() {
    // The level's reward, as the wallet shows it, over the new-level sequence.
    engine::GameObject* reward = UiObject(&UIManager::WinReward);
    if (!reward) {
        return;
    }
    if (auto* text = reward->GetComponent<engine::Text>()) {
        text->text = std::string("+").append(ValueText::Adapt(gain));
    }
    Trigger(reward, "Start");
}

void LevelManager::ReachBoss() {
    if (isLoseBoos) {
        engine::Log::Info(gamelog::Play, "Move To Step 8 because isLoose");
        BackToStep8();
        return;
    }
    TakeBossGoal();
    StartCoroutine(BattleSequence());
}

void LevelManager::BackToStep8() {
    timeLeft = BattleTime();
    currStep = 8;
    Prefs::SetInt(keys::CurrStep, currStep);
    moneyNeed = Prefs::GetFloat(keys::LastMoneyNeed);
    Prefs::SetFloat(keys::MoneyNeed, moneyNeed);
    Chrono->SetActive(false);
    isBoss = false;
}

void LevelManager::TakeBossGoal() {
    Prefs::SetFloat(keys::LastMoneyNeed, moneyNeed);
    moneyNeed = bossMoneyNeed;
    Prefs::SetFloat(keys::MoneyNeed, moneyNeed);
    ChangeToNigh();
    Prefs::Save();
}

void LevelManager::WinLevel() {
    isLoseBoos = false;
    BossButton->SetActive(false);
    engine::Log::Info(gamelog::Play, "Win");
    PlayStatistics::CountBossBattle(true);
    Say(Spoken::BattleWon);
    moneyNeed = Prefs::GetFloat(keys::LastMoneyNeed);
    Prefs::SetFloat(keys::MoneyNeed, moneyNeed);
    gain = gainBoss;
    GoalFactors factors = GoalFactorsAfter(level);
    bossMoneyNeed *= factors.boss;
    Prefs::SetFloat(keys::BossMoneyNeed, bossMoneyNeed);
    moneyNeed *= factors.step;
    Prefs::SetFloat(keys::MoneyNeed, moneyNeed);
    gainBoss = gainBoss * 2.01f;
    Prefs::SetFloat(keys::GainBoss, gainBoss);
    isBoss = false;
    level = OneMore(level);
    Prefs::SetInt(keys::Level, level);
    if (UIManager* ui = UIManager::Instance()) {
        ui->RefreshLevel();
    }
    currStep = 0;
    Prefs::SetInt(keys::CurrStep, currStep);
    ChangeToDay();
    StartCoroutine(NewLevelSequence());
    if (Prefs::GetInt(keys::Tuto) == 1) {
        Prefs::SetInt(keys::Tuto, 2);
    }
    Prefs::Save();
}

engine::Sequence LevelManager::BattleSequence() {
    timeLeft = BattleTime();
    ShowChrono();
    Chrono->SetActive(true);
    HoldTheThrower();
    Trigger(UiObject(&UIManager::TransNoir), "Start");
    FadeLights(1, 0, 0, 1);
    co_await engine::WaitSeconds{0.5f};
    Trigger(UiObject(&UIManager::BattleText), "Start");
    GameSounds::Play(GameSound::Boss);
    co_await engine::WaitSeconds{2.5f};
    co_await engine::WaitSeconds{1};
    ReleaseTheThrower();
    isBoss = true;
    Say(Spoken::BossBattle, {{"seconds", FormatFixed(timeLeft, 0)}, {"money", ValueText::Adapt(moneyNeed)}});
}

engine::Sequence LevelManager::NewLevelSequence() {
    Prefs::SetFloat(keys::AchievementStateBattle, Prefs::GetFloat(keys::AchievementStateBattle) + 1);
    engine::Haptics::Pulse(engine::HapticKind::Failure);
    HoldTheThrower();
    Trigger(UiObject(&UIManager::TransNoir), "Start");
    FadeLights(0, 1, 1, 0);
    co_await engine::WaitSeconds{0.5f};

    ExtMono::Invoke(
        *this,
        [] {
            if (GameManager* game = GameManager::Instance()) {
                game->ChangeLocation();
            }
        },
        1.2f);
    engine::GameObject* newLevel = UiObject(&UIManager::NewLevel);
    Trigger(newLevel, "Start");
    GameSounds::Play(GameSound::LevelUp);
    std::string title = strings::Text(IsNewLocationLevel(level) ? "stage.newLocation" : "stage.newLevel");
    if (newLevel) {
        if (auto* text = newLevel->GetComponent<engine::Text>()) {
            text->text = title;
        }
        if (engine::GameObject* second = newLevel->childAt(0)) {
            if (auto* text = second->GetComponent<engine::Text>()) {
                text->text = title;
            }
        }
    }
    Say(Spoken::NewLevel, {{"level", std::to_string(level)}});
    co_await engine::WaitSeconds{1};
    StartCoroutine(MoveToNextLevel());
}

engine::Sequence LevelManager::MoveToNextLevel() {
    ReleaseTheThrower();
    if (Prefs::GetInt(keys::Level) == 10 && Prefs::GetInt(keys::TutoUI) == 6) {
        CheckTutorial();
    }
    TutoManager* tuto = TutoManager::Instance();
    if (engine::GameObject* buttons = tuto ? tuto->MenuButton : nullptr) {
        for (std::size_t index : {std::size_t{0}, std::size_t{2}}) {
            if (engine::GameObject* badge = buttons->descendantAt({index, 1})) {
                badge->SetActive(true);
            }
        }
    }
    co_await engine::NextFrame{};
}

void LevelManager::MoveToBoss() {
    engine::Haptics::Pulse(engine::HapticKind::Warning);
    timeLeft = BattleTime();
    isLoseBoos = false;
    BossButton->SetActive(false);
    currStep = 9;
    Prefs::SetInt(keys::CurrStep, currStep);
    currMoney = 0;
    Prefs::SetFloat(keys::CurrMoney, currMoney);
    TakeBossGoal();
    RefreshLevel();
    RefreshStep();
    RefreshUI();
    StartCoroutine(BattleSequence());
}

void LevelManager::AbandonRun() {
    // A battle's timer would otherwise run on into level 1 and send the new run to step 8.
    StopAllCoroutines();
    isBoss = false;
    isLoseBoos = false;
    // A completion cut short by StopAllCoroutines never reaches its own reset of this flag, and
    // AddMoney would then refuse money for good.
    isActive = false;
    BossButton->SetActive(false);
    StepPass->SetActive(false);
}

void LevelManager::PassStep() {
    // Adding the entire goal completes the step however much was already collected.
    AddMoney(moneyNeed);
}

void LevelManager::PassLevel() {
    BossButton->SetActive(false);
    currStep = 9;
    Prefs::SetInt(keys::CurrStep, currStep);
    AddMoney(moneyNeed);
}

void LevelManager::RefreshStep() {
    currStep = Prefs::GetInt(keys::CurrStep);
    currMoney = Prefs::GetFloat(keys::CurrMoney);
}

void LevelManager::RefreshLevel() {
    level = Prefs::GetInt(keys::Level);
    tuto = Prefs::GetInt(keys::Tuto);
    bossMoneyNeed = Prefs::GetFloat(keys::BossMoneyNeed);
    moneyNeed = Prefs::GetFloat(keys::MoneyNeed);
    gainBoss = Prefs::GetFloat(keys::GainBoss);
    if (currStep != 9) {
        Chrono->SetActive(false);
        if (level == 1) {
            moneyNeed = tuto == 0 ? 30.0f : 100.0f;
            gainBoss = 4000;
            bossMoneyNeed = 800;
            gain = gainBoss / 20;
            Prefs::SetFloat(keys::MoneyNeed, moneyNeed);
            Prefs::SetFloat(keys::GainBoss, gainBoss);
            Prefs::SetFloat(keys::BossMoneyNeed, bossMoneyNeed);
        }
        if (level >= 2) {
            gain = gainBoss / 10;
        }
    }
    // The left cup comes with level 4; a full reset takes it away again.
    CupL->SetActive(level >= 4);
}

void LevelManager::RefreshUI() {
    MoneyNeed->text = ValueText::Adapt(moneyNeed - currMoney);
    // A goal of 0 (a store written by hand) shows an empty bar rather than not-a-number.
    float stepFill = currMoney / moneyNeed;
    StepFill->fillAmount = std::isfinite(stepFill) ? stepFill : 0;
    LevelFill->fillAmount = static_cast<float>(currStep) / static_cast<float>(totalStep);
    if (People) {
        // Shows one child more than the step number: step 3 turns on children 0 to 3.
        for (int i = 0; i <= currStep && i < static_cast<int>(People->childCount()); ++i) {
            People->child(static_cast<std::size_t>(i)).SetActive(true);
        }
    }
}

void LevelManager::ChangeToNigh() {
    FadeExposure(0.42f, 0.5f);
}

void LevelManager::ChangeToDay() {
    FadeExposure(1.42f, 1);
}

void LevelManager::FadeExposure(float to, float duration) {
    // Starts from the brightness now on the sky, so a fade that follows another does not jump.
    // With no sky set, the last computed value serves.
    float from = Cubemap ? Cubemap->GetFloat("_Exposure") : cubeMapExposure;
    Pellam::Interp([this](float v) { cubeMapExposure = v; }, from, to, duration);
}

void LevelManager::CheckMoneyFromCup() {
    level = Prefs::GetInt(keys::Level);
    if (level < 4) {
        Prefs::SetFloat(keys::AchievementStateThrow, 1040);
        return;
    }
    moneyfromCup = 0;
    // In panel order, so the sum is added up the same way every time.
    for (const ItemRule& rule : ItemRules()) {
        if (!rule.fillsCup) {
            continue;
        }
        if (Prefs::GetInt(keys::LevelItem(rule.name)) >= 1) {
            isCup = true;
            moneyfromCup += Prefs::GetFloat(keys::ItemValue(rule.name));
            Prefs::SetFloat(keys::AchievementStateThrow, moneyfromCup);
        }
    }
}
