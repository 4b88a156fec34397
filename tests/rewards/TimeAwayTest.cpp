// The time away across restarts on the real scene: the network clock leaves out what the game
// played since its last reference ("clockPlaySeconds"), so the countdown loses only the time really
// spent away and the offline hours count no session. Starts in a row share one save file.
#include "RewardsScenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using rewardstest::Play;

// The booster chest's offer, 86400 s long, counts down from the first start. The sessions play
// frames of whole seconds: at 60 frames a second its 32-bit time left near 86400 takes off 1/64 s
// a frame, not 1/60 (the float's steps there are 1/128 s), so it would count a session short.
const char* kCountdown = "timeLeftofferBoosterChest";

std::string Start(const std::string& reply) {
    return "device time " + reply + "\nstart\nframes 4\n";
}

std::string Countdown(double seconds) {
    return "expect float " + std::string(kCountdown) + " " + std::to_string(seconds) + " 0.25\n";
}

class TimeAwayTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove(save_); }
    void TearDown() override { std::filesystem::remove(save_); }
    std::string PlayOn(const std::string& text) { return Play(text, {}, save_); }

private:
    std::filesystem::path save_ =
        std::filesystem::temp_directory_path() /
        ("tollivar-time-away-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
};

TEST_F(TimeAwayTest, TheNextStartCountsOnlyTheTimeSpentAway) {
    struct Case {
        const char* name;
        std::vector<std::string> starts; // the first one reads the reference at 10:00:00
    };
    const std::string first = Start("12-12-2024/10:00:00") + "expect int clockPlaySeconds 0\n";
    const Case cases[] = {
        {"a session of 4 min 40 s, back at 10:06: 80 s away",
         {first + "frames 280 1\n",
          Start("12-12-2024/10:06:00") + "expect float totalHours 0\n" + Countdown(86400 - 360)}},
        {"a two-hour session, a minute away: no hours to pay",
         {first + "frames 7200 1\n",
          Start("12-12-2024/12:01:00") + "expect float totalHours 0\n" + Countdown(86400 - 7260)}},
        {"half an hour played, three hours away: the hours stay",
         {first + "frames 1800 1\n",
          Start("12-12-2024/13:30:00") + "expect float totalHours 3\n" + Countdown(86400 - 3.5 * 3600)}},
        {"a start offline in between keeps counting its play",
         {first + "frames 280 1\n",
          "device online false\nstart\nframes 100 1\nexpect int clockPlaySeconds 380\n",
          Start("12-12-2024/10:10:00") + Countdown(86400 - 600)}},
        {"the play of a session goes to 0 at its reading and is saved as it closes",
         {first + "frames 90 1\n",
          Start("12-12-2024/10:02:00") + "expect int clockPlaySeconds 0\nframes 3 1\n",
          "device online false\nstart\nexpect int clockPlaySeconds 3\n"}},
    };
    for (const Case& c : cases) {
        SetUp();
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(PlayOn(c.starts[i]), "") << c.name << ", start " << i + 1;
        }
    }
}

// One start, its play time written by hand: the reference 23:00:00 and the reading 01:30:00 make
// 9000 s and 2 hours away by the readings alone.
TEST(TimeAwayKeyTest, ThePlayTimeComesOffTheSecondsAndWholeHoursAndNoFurtherThanZero) {
    const std::string reference = "set int firstTime 1\nset int startDaily 1\nset int currentDay 12\n"
                                  "set float currentTimeHours 23\nset float currentTimeMinuts 0\n";
    const struct {
        const char* name;
        std::string keys;
        const char* reply;
        std::string outcome;
    } cases[] = {
        {"no play time stored: the readings alone", "", "12-12-2024/01:30:00",
         "expect float totalHours 2\n" + Countdown(86400 - 9000) + "expect int clockPlaySeconds 0\n"},
        {"10 minutes played", "set int clockPlaySeconds 600\n", "12-12-2024/01:30:00",
         "expect float totalHours 2\n" + Countdown(86400 - 8400)},
        {"2 hours and 5 s played: two whole hours less", "set int clockPlaySeconds 7205\n",
         "12-12-2024/01:30:00", "expect float totalHours 0\n" + Countdown(86400 - 1795)},
        {"more play than time between the readings: nothing away", "set int clockPlaySeconds 20000\n",
         "12-12-2024/01:30:00", "expect float totalHours 0\n" + Countdown(86400)},
        {"a clock set back stays as the readings make it",
         "set float currentTimeHours 10\nset float currentTimeMinuts 50\nset int clockPlaySeconds 600\n",
         "12-12-2024/10:20:00", "expect float totalHours 0\n" + Countdown(86400 + 1800)},
        {"a play time below 0 is not used", "set int clockPlaySeconds -5\n", "12-12-2024/01:30:00",
         "expect log \"The saved play time \\\"clockPlaySeconds\\\" is -5 s\"\nexpect float totalHours 2\n" +
             Countdown(86400 - 9000)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Play(reference + c.keys + Start(c.reply) + c.outcome), "") << c.name;
    }
}

} // namespace
