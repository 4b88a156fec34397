// The reward pop-ups on the real scene, through their claim buttons: the offline earnings a
// returning player meets on the first frame and on every return after an hour away, and the daily
// gift of a new month.
#include "RewardsScenario.h"

#include <gtest/gtest.h>

namespace {

using rewardstest::Play;

// A returning player past the tutorial, on a step whose goal is 200, with the given keys.
std::string Returning(const std::string& keys) {
    // The given keys come after the defaults, so they can override them, and must end with a
    // newline because "start" follows directly.
    return "set int firstInit 1\nset int tuto 2\nset int tutoUI 10\nset float moneyNeed 200\n" + keys +
           "start\nframes 2\n";
}

// Takes the amount as displayed, so 3000 is passed as "3K" and 4500 as "4.50K". The sentence is
// quoted because it contains spaces.
std::string Shows(const std::string& amount) {
    return "expect active Canvas/DailyReward true\nexpect text Canvas/DailyReward/Card/AmountChip/Amount " +
           amount + "\nexpect text Canvas/DailyReward/Card/RewardText \"YOU'VE EARNED " + amount + "\"\n";
}

const char* kClaim = "press Canvas/DailyReward/Card/Claim\n";

TEST(RewardPopupsTest, TheOfflineEarningsAreTheStepGoalTimesFiveAnHourAndTheMultiplier) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"no hours stored: factor 1", Returning("") + Shows("200") + "expect float totalHours 1\n"},
        {"less than an hour measured: factor 1",
         Returning("set float totalHours 0\n") + Shows("200") + "expect log TotalHours1\n"},
        {"3 hours: 15 step goals", Returning("set float totalHours 3\n") + Shows("3K") +
                                       "expect log TotalHours15\nexpect float totalHours 1\n"},
        {"3 hours with the property at 1.5",
         Returning("set float totalHours 3\nset float variableValueInfluenceIOutOfGame 1.5\n") +
             Shows("4.50K")},
        {"paid straight into the wallet, once, with the claim's sound",
         Returning("set float totalHours 3\nset float money 50\nset int pUpgradex2money 1\n") + kClaim +
             "expect sound claim\nexpect active Canvas/ClaimFX true\nexpect active Canvas/DailyReward "
             "false\nexpect float money 3050\nframes "
             "30\n"
             "expect float money 3050\n"},
        // The returns below are an hour in the background: a shorter trip opens nothing (the
        // scenarios background_short_trip and background_long_trip).
        {"two openings in a row: the second counts the 1 hour the first left",
         Returning("set float totalHours 3\n") + kClaim +
             "expect float money 3000\nbackground 3600\nframes 2\n" + Shows("1K") + kClaim +
             "expect float money 4000\n"},
        {"an opening replaces what was not claimed", Returning("set float totalHours 3\n") +
                                                         "background 3600\nframes 2\n" + Shows("1K") +
                                                         kClaim + "expect float money 1000\n"},
        {"a tap on the pop-up over an open menu leaves the menu open",
         Returning("set int tutoUpgrade 1\n") +
             "press Canvas/MenuButton/Shop\nwait 0.5\nbackground 3600\nframes 2\n"
             "tap 540 1300\nwait 0.5\nexpect active Canvas/StepUI false\n" +
             kClaim + "tap 540 1300\nwait 0.5\nexpect active Canvas/StepUI true\n"},
        {"offline: no pop-up and the hours kept for the next opening",
         "device online false\n" + Returning("set float totalHours 3\n") +
             "expect active Canvas/DailyReward false\nexpect float totalHours 3\n"},
        {"before the first two steps of a new player: no pop-up",
         "set int tutoUI 10\nset float totalHours 3\nstart\nframes 2\nexpect active Canvas/DailyReward "
         "false\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.text), "") << c.name;
    }
}

// Setting DailyAlert directly replaces the clock's change of month. The flag is already 0 before
// the claim, so the opening takes it down. The claim then pays 4000 x 5 = 20000, shown as 20K, and
// takes the rubies from 7 to 107, in the stored key and in the header alike.
TEST(RewardPopupsTest, TheDailyGiftPaysFiveRewardScalesAndAHundredRubies) {
    EXPECT_EQ(
        Play(
            "set int firstInit 1\nset int tutoUI 10\nset float gainBoss 4000\nset int DailyAlert 1\n"
            "set int ruby 7\nstart\nframes 2\n"
            "expect int DailyAlert 0\nexpect active Canvas/PremiumDailyReward true\n"
            "expect text Canvas/PremiumDailyReward/Card/AmountChip/Amount 20K\n"
            "press Canvas/PremiumDailyReward/Card/Claim\nexpect sound claim\nexpect active Canvas/ClaimFX "
            "true\n"
            "expect active Canvas/PremiumDailyReward false\n"
            "expect float money 20000\nexpect int ruby 107\nexpect text Canvas/Header/Rubies/RubyText 107\n"),
        "");
}

} // namespace
