// What the player sees the stage do: a lost boss battle says so, and the camera comes back to rest
// after any number of shakes.
#include "GameFixture.h"

#include "core/CameraManager.h"
#include "core/LevelManager.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Names.h"

using engine::Prefs;

namespace {

TEST_F(GameFixture, ALostBossBattleShowsTimesUpAsTheStageGoesBackToStep8) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("currStep", 9);
        Prefs::SetFloat("bossMoneyNeed", 1e9f);
        Prefs::SetFloat("lastMoneyNeed", 100);
    });
    engine::GameObject& title = Object("Canvas/TimesUp");
    auto* animator = title.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The intro (4 s) and most of the 30 s: nothing said yet.
    Seconds(33.5f);
    EXPECT_EQ(LevelManager::Instance()->currStep, 9);
    EXPECT_NE(animator->currentState(), "Show");
    Seconds(1);
    EXPECT_EQ(LevelManager::Instance()->currStep, 8);
    EXPECT_EQ(animator->currentState(), "Show");
    EXPECT_EQ(title.GetComponent<engine::Text>()->text, "TIME'S UP");
    // Beside the retry button, what to do before trying again.
    engine::GameObject& hint = Object("Canvas/BattleNotes/RetryHint");
    EXPECT_TRUE(hint.activeInHierarchy());
    // The title holds no input: a swipe under it throws, and the money lands in the step.
    const float before = Prefs::GetFloat("currMoney");
    engine.input().PointerDown({540, 700});
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
        engine.input().PointerMove({540, 700 + 100.0f * static_cast<float>(i)});
        Frames(1);
    }
    engine.input().PointerUp({540, 1300});
    Seconds(0.5f);
    EXPECT_GT(Prefs::GetFloat("currMoney"), before);
    // Long enough to read, then gone; the hint stays with the button, and goes with it when a
    // menu opens.
    // (The battle was lost 0.5 s into the last second waited, the swipe took 0.63 s.)
    Seconds(1.2f);
    EXPECT_EQ(animator->currentState(), "Show") << "2.3 s after the loss";
    Seconds(0.5f);
    EXPECT_NE(animator->currentState(), "Show");
    EXPECT_TRUE(hint.activeInHierarchy());
    Tap(CentreOf("Canvas/MenuButton/Shop"));
    EXPECT_FALSE(Object("Canvas/BossButton").activeSelf());
    EXPECT_FALSE(hint.activeInHierarchy());
}

TEST_F(GameFixture, AWonLevelShowsItsRewardWhileTheRulesKeepTheirTimes) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("level", 1);
        Prefs::SetInt("currStep", 9);
        Prefs::SetFloat("gainBoss", 4000);
        Prefs::SetFloat("bossMoneyNeed", 800);
        Prefs::SetFloat("lastMoneyNeed", 100);
    });
    Seconds(4.2f);
    engine::GameObject& reward = Object("Canvas/BattleNotes/WinReward");
    auto* animator = reward.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    LevelManager::Instance()->AddMoney(800);
    // The completion plays its 2 s as always; the reward comes with the pay, not before.
    Seconds(1.9f);
    EXPECT_NE(animator->currentState(), "Show");
    EXPECT_EQ(Prefs::GetInt("level"), 1);
    Seconds(0.2f);
    EXPECT_EQ(Prefs::GetInt("level"), 2);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("money"), 4000);
    EXPECT_EQ(animator->currentState(), "Show");
    EXPECT_EQ(reward.GetComponent<engine::Text>()->text, "+4K");
}

TEST_F(GameFixture, EveryShakeEndsWithTheCameraAtRest) {
    // Hot dance moves a quarter of a second apart, each starting a shake while the one before is
    // still swinging, then a step's big shake over them: the camera ends where it rested.
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
    });
    engine::Transform& camera = engine::Camera::main()->transform();
    const engine::Quaternion rest = camera.localRotation();
    for (int i = 0; i < 7; ++i) {
        CameraManager::Instance()->ShakeCam(0.5f);
        Frames(13);
    }
    CameraManager::Instance()->BigShakeCam(0.5f);
    Frames(5);
    CameraManager::Instance()->ShakeCam(0.26f);
    Seconds(1);
    EXPECT_LT(engine::Quaternion::Angle(camera.localRotation(), rest), 1e-3f);
}

TEST_F(GameFixture, AShakeEndsWhereTheCameraWasTurnedTo) {
    // The camera turned to another view (as the menu turns it) rests there: a shake started
    // there ends there, and so does one started while it swings.
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
    });
    engine::Transform& camera = engine::Camera::main()->transform();
    const engine::Quaternion turned = engine::Quaternion::Euler(12, 0, 0);
    camera.SetLocalRotation(turned);
    CameraManager::Instance()->ShakeCam(0.5f);
    Frames(10);
    CameraManager::Instance()->ShakeCam(0.5f);
    Seconds(1);
    EXPECT_LT(engine::Quaternion::Angle(camera.localRotation(), turned), 1e-3f);
}

} // namespace
