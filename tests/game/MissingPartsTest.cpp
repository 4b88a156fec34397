#include "GameFixture.h"

#include "core/CameraManager.h"
#include "core/Clicker.h"
#include "core/LevelManager.h"
#include "engine/ui/Image.h"
#include "ui/TutoManager.h"

#include <string>

using engine::Prefs;

namespace {

class MissingPartsTest : public GameFixture {
protected:
    void Swipe(engine::Vector2 from, engine::Vector2 to, int frames) {
        engine.input().PointerDown(from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            engine.input().PointerMove(from + (to - from) * (static_cast<float>(i) / frames));
            Frames(1);
        }
        engine.input().PointerUp(to);
        Frames(1);
    }
    // The error lines with this text, each from the singletons' own subsystem.
    long ErrorsSaying(const std::string& text) {
        long count = 0;
        for (const engine::LogLine& line : engine::Log::Lines()) {
            if (line.text == text) {
                EXPECT_EQ(line.level, engine::LogLevel::Error) << text;
                EXPECT_EQ(line.category.name(), "utility") << text;
                ++count;
            }
        }
        return count;
    }
};

// Without the camera controller a hot streak still starts and pays; the missing controller is
// named in the log where the shake would have been, instead of the game reading through null.
TEST_F(MissingPartsTest, AHotStreakWithoutTheCameraControllerPaysAndNamesIt) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
    });
    engine.Destroy(static_cast<engine::Component&>(*CameraManager::Instance()));
    Frames(1);
    engine::Log::Clear();
    for (int i = 0; i < 6; ++i) {
        Swipe({540, 700}, {540, 1150}, 6);
    }
    EXPECT_TRUE(Clicker::Instance()->isHot);
    EXPECT_GT(Prefs::GetFloat("currMoney"), 6.0f);
    EXPECT_GE(ErrorsSaying("CameraManager is NULL"), 1);
}

// The first lesson's tap goes to the tutorial; without one the tap is logged and the stage goes on.
TEST_F(MissingPartsTest, ALessonTapWithoutTheTutorialLeavesItsStageAndNamesIt) {
    Start([] { Prefs::SetInt("tutoUI", 1); });
    engine.Destroy(static_cast<engine::Component&>(*TutoManager::Instance()));
    Frames(1);
    engine::Log::Clear();
    Tap({540, 900});
    EXPECT_EQ(Prefs::GetInt("tutoUI"), 1);
    EXPECT_EQ(ErrorsSaying("TutoManager is NULL"), 1);
}

// The boss timer reads its seconds at child 0 of its child 0. With that text gone the battle still
// runs and its bar still fills; the gap is logged once with its place, not once a frame.
TEST_F(MissingPartsTest, ABossTimerWithoutItsSecondsTextRunsAndNamesThePlaceOnce) {
    Start([] {
        Prefs::SetInt("currStep", 9);
        Prefs::SetFloat("moneyNeed", 1e9f);
        Prefs::SetFloat("bossMoneyNeed", 1e9f);
    });
    engine.DestroyImmediate(Object("Canvas/Chrono/Time/Seconds"));
    engine::Log::Clear();
    Seconds(4 + 3); // the battle's intro, then 3 s of it
    LevelManager& level = *LevelManager::Instance();
    ASSERT_TRUE(level.isBoss);
    EXPECT_LT(level.timeLeft, 28.0f);
    EXPECT_LT(Object("Canvas/Chrono/Bar/Fill").GetComponent<engine::Image>()->fillAmount, 1.0f);
    long misses = 0;
    for (const engine::LogLine& line : engine::Log::Lines()) {
        if (line.text.find("no child") != std::string::npos) {
            EXPECT_EQ(line.text, "Canvas/Chrono/Time: no child 0 (it has 0)");
            EXPECT_EQ(line.category.name(), "scene");
            ++misses;
        }
    }
    EXPECT_EQ(misses, 1);
}

} // namespace
