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
