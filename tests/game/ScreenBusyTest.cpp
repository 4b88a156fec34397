// Which frames of the real scene are drawn in full: at rest when nothing moves but the dance, the
// blinkers and the cups; busy while a booster runs, during a boss battle and while the menu slides.
#include "GameFixture.h"

#include "engine/RestWatch.h"
#include "engine/ui/Button.h"

using engine::Prefs;
using engine::RestWatch;

namespace {

class ScreenBusyTest : public GameFixture {
protected:
    void StartPlaying(int step = 0) {
        Start([step] {
            Prefs::SetInt("tutoUI", 10);
            Prefs::SetInt("tuto", 2);
            Prefs::SetInt("tutoUpgrade", 1);
            Prefs::SetInt("firstInit", 1);
            Prefs::SetInt("bonusCountmoneyRain", 1);
            if (step > 0) {
                Prefs::SetInt("currStep", step);
                Prefs::SetFloat("bossMoneyNeed", 1e12f);
                Prefs::SetFloat("moneyNeed", 1e12f);
            }
        });
    }
    // Presses as code does, not as a finger: no touch reaches the engine's input.
    void Press(const char* path) {
        ASSERT_TRUE(Object(path).GetComponent<engine::Button>()->Press()) << path;
        Frames(1);
    }
    bool AtRest() { return RestWatch::AtRest(engine); }
};

TEST_F(ScreenBusyTest, TheStageComesToRestFiveSecondsAfterTheStart) {
    StartPlaying();
    Seconds(4.8f);
    EXPECT_FALSE(AtRest());
    Seconds(0.4f);
    EXPECT_TRUE(AtRest()) << "the dance, the stars and the cups leave the stage at rest";
    Seconds(5);
    EXPECT_TRUE(AtRest());
}

TEST_F(ScreenBusyTest, ABoosterKeepsEveryFrameDrawnUntilItEnds) {
    StartPlaying();
    Seconds(6);
    ASSERT_TRUE(AtRest());
    Press("Canvas/Bonus/moneyRain");
    for (int second = 0; second < 9; ++second) {
        Seconds(1);
        EXPECT_FALSE(AtRest()) << "the rain's second " << second;
    }
    Seconds(3);
    EXPECT_TRUE(AtRest()) << "the rain is over and the day is back";
}

TEST_F(ScreenBusyTest, ABossBattleKeepsEveryFrameDrawn) {
    StartPlaying(9);
    Seconds(6);
    EXPECT_FALSE(AtRest());
    Seconds(10);
    EXPECT_FALSE(AtRest());
}

TEST_F(ScreenBusyTest, TheMenuSlidingInIsBusyAndTheOpenMenuAtRest) {
    StartPlaying();
    Seconds(6);
    ASSERT_TRUE(AtRest());
    Object("Canvas/MenuButton/Shop").GetComponent<engine::Button>()->Press();
    Frames(2);
    EXPECT_FALSE(AtRest()) << "the menu slides up";
    Seconds(1);
    EXPECT_TRUE(AtRest()) << "the menu stands open";
    Press("Canvas/MenuDock/Menu/Close");
    EXPECT_FALSE(AtRest()) << "the menu slides down";
    Seconds(1);
    EXPECT_TRUE(AtRest());
}

} // namespace
