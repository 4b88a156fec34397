// The booster chest offer's countdown on the real scene: what its badge shows, the red colour from
// six hours left, the time away taken off the counting one only (not off a copy that only shows
// it), and its end for good.
#include "RewardsScenario.h"

#include "SimDevice.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "rewards/InternetTimer.h"

#include <gtest/gtest.h>

namespace {

using rewardstest::Play;

constexpr const char* kTime = "Canvas/ShopOffer/Time";

TEST(CountdownTest, TheBadgeShowsHoursMinutesAndSeconds) {
    const struct {
        const char* seed; // seconds left at start, or "" for a new countdown
        const char* shown;
    } cases[] = {{"", "24:00:00"},     {"21600", "06:00:00"}, {"3725", "01:02:05"},
                 {"59.6", "00:01:00"}, {"0.4", "00:00:00"},   {"360000", "100:00:00"}};
    for (const auto& c : cases) {
        std::string text =
            std::string(*c.seed ? "set float timeLeftofferBoosterChest " : "# new\n") + c.seed + "\n";
        text += "start\nexpect text " + std::string(kTime) + " " + c.shown + "\n";
        EXPECT_EQ(Play(text), "") << c.shown;
    }
    EXPECT_EQ(InternetTimer::Format(86400), "24:00:00");
    EXPECT_EQ(InternetTimer::Format(3599.6f), "01:00:00") << "never \":60\"";
    EXPECT_EQ(InternetTimer::Format(-100), "00:-01:-40") << "a copy may show a store not yet clamped";
}

TEST(CountdownTest, ReachingZeroEndsTheOfferForGood) {
    EXPECT_EQ(
        Play("set float timeLeftofferBoosterChest 0.5\nstart\nexpect active Canvas/ShopOffer true\nwait 1\n"
             "expect int offerBoosterChest 1\nexpect float timeLeftofferBoosterChest 0\n"
             "expect active Canvas/ShopOffer false\nexpect text Canvas/ShopOffer/Time 00:00:00\n"),
        "");
    EXPECT_EQ(Play("set int offerBoosterChest 1\nstart\nexpect active Canvas/ShopOffer false\n"), "")
        << "the next start hides it at once";
    // A time away longer than the time left ends it at the first frame after the clock's reading.
    EXPECT_EQ(
        Play("set float timeLeftofferBoosterChest 100\nset int firstTime 1\nset float currentTimeHours 1\n"
             "device time 01-01-2025/03:00:00\nstart\nframes 5\nexpect int offerBoosterChest 1\n"
             "expect active Canvas/ShopOffer false\n"),
        "");
}

TEST(CountdownTest, ItRunsDownWhileOpenAndKeepsItsTimeAcrossTheBackground) {
    EXPECT_EQ(Play("set float timeLeftofferBoosterChest 1000\nstart\nwait 10\n"
                   "expect float timeLeftofferBoosterChest 990 0.05\npause\nwait 5\nresume\n"
                   "expect float timeLeftofferBoosterChest 985 0.05\n"),
              "");
}

// The components themselves, for what the runner cannot see: colours and the "Total" they take.
class CountdownSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        ASSERT_TRUE(scenes::RegisterGameScenes(engine));
    }
    void Start() {
        ASSERT_TRUE(engine.LoadScene(scenes::kGameScene));
        engine.Step(1 / 60.0f);
    }
    InternetTimer& Timer(const char* path) {
        return *engine.activeScene()->FindByPath(path)->GetComponent<InternetTimer>();
    }

    sim::SimDevice device; // no time server: the clock takes nothing off by itself
    engine::Engine engine;
};

TEST_F(CountdownSceneTest, TheLabelTurnsRedFromSixHoursLeft) {
    engine::Prefs::SetFloat("timeLeftofferBoosterChest", 21601);
    Start();
    InternetTimer& main = Timer(kTime);
    EXPECT_NE(main.uiText->color, main.red);
    for (int i = 0; i < 70; ++i) {
        engine.Step(1 / 60.0f);
    }
    EXPECT_NE(main.uiText->color, main.red) << "red comes with the next reading, not the frame";
    main.CheckTime(false);
    EXPECT_EQ(main.uiText->color, main.red);
    EXPECT_EQ(main.uiText->text, "06:00:00");
}

TEST_F(CountdownSceneTest, TheTimeAwayIsTakenOffTheCountingOneOnly) {
    engine::Prefs::SetFloat("timeLeftofferBoosterChest", 22000);
    Start();
    EXPECT_EQ(InternetTimer::Instance(), &Timer(kTime)) << "the clock talks to the one that counts";
    // A copy that only shows the same countdown.
    engine::GameObject& copyObject = engine.activeScene()->CreateObject("Copy");
    copyObject.AddComponent<engine::Text>();
    auto& copy = copyObject.AddComponent<InternetTimer>();
    copy.variableName = "offerBoosterChest";
    copy.totalTime = 86400;
    copy.red = Timer(kTime).red;
    engine.Step(1 / 60.0f);
    const float left = engine::Prefs::GetFloat("timeLeftofferBoosterChest");
    engine::Prefs::SetFloat("Total", 600);
    copy.CheckTime(true);
    EXPECT_EQ(engine::Prefs::GetFloat("Total"), 600.0f);
    EXPECT_EQ(engine::Prefs::GetFloat("timeLeftofferBoosterChest"), left);
    Timer(kTime).CheckTime(true);
    EXPECT_EQ(engine::Prefs::GetFloat("Total"), 0.0f);
    EXPECT_EQ(engine::Prefs::GetFloat("timeLeftofferBoosterChest"), left - 600);
    EXPECT_EQ(Timer(kTime).uiText->color, Timer(kTime).red) << "600 s off 22000 s is under six hours";
    EXPECT_NE(copy.uiText->color, copy.red);
}

} // namespace
