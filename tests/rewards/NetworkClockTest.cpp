// The network clock on the real scene, its time server faked by the runner's `device time`: the
// time away it measures, the day check, and what a reply it cannot read leaves behind.
#include "RewardsScenario.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using rewardstest::Play;

// A reference stored at the previous start: day 12 at the given time of day.
std::string Reference(const char* hours, const char* minutes, const char* seconds, const char* day = "12") {
    return std::string("set int firstTime 1\nset int startDaily 1\nset int currentDay ") + day +
           "\nset float currentTimeHours " + hours + "\nset float currentTimeMinuts " + minutes +
           "\nset float currentTimeSecond " + seconds + "\n";
}

std::string Reply(const std::string& reply) {
    return "device time \"" + reply + "\"\nstart\nframes 4\n";
}

TEST(NetworkClockTest, TheTimeAwayIsTheDifferenceOfTheHourFieldsPlusMinutesAndSeconds) {
    struct Case {
        std::string name;
        std::string text;
    };
    // "TotalToRemove" is the countdown reading "Total" as the clock wrote it, before taking it off.
    const Case cases[] = {
        {"23:00 to 01:30 wraps at midnight",
         Reference("23", "0", "0") + Reply("12-12-2024/01:30:00") +
             "expect log TotalToRemove : 9000\nexpect float totalHours 2\nexpect float Total 0\n"
             "expect float timeLeftofferBoosterChest 77400 0.2\n"},
        {"10:50 to 10:20 is a negative time away",
         Reference("10", "50", "0") + Reply("12-12-2024/10:20:00") +
             "expect log TotalToRemove : -1800\nexpect float totalHours 0\n"
             "expect float timeLeftofferBoosterChest 88200 0.2\n"},
        {"08:15:40 to 11:05:10 counts minutes and seconds apart",
         Reference("8", "15", "40") + Reply("12-12-2024/11:05:10") +
             "expect log TotalToRemove : 10170\nexpect float totalHours 3\n"},
        {"the reading becomes the next reference",
         Reference("23", "0", "0") + Reply("12-12-2024/01:30:20") +
             "expect float currentTimeHours 1\nexpect float currentTimeMinuts 30\nexpect float "
             "currentTimeSecond 20\n"
             "expect float endTimeHours 1\nexpect float endTimeMinuts 30\nexpect float endTimeSecond 20\n"
             "expect int firstTime 1\n"},
        {"day 12 to 13 moves the day and opens no gift",
         Reference("9", "0", "0") + Reply("12-13-2024/10:00:00") +
             "expect log Inf\nexpect int currentDay 13\nexpect nothas DailyAlert\nexpect float totalHours "
             "1\n"},
        {"day 31 to 1 flags the daily gift and opens it, which takes the flag down",
         Reference("9", "0", "0", "31") + Reply("01-01-2025/10:00:00") +
             "expect log sup\nexpect int currentDay 1\nexpect int DailyAlert 0\nexpect active "
             "Canvas/PremiumDailyReward true\n"},
        {"no internet with a reference stored reads nothing",
         Reference("9", "0", "0") + "device time 12-13-2024/10:00:00\ndevice online false\nstart\nframes 4\n"
                                    "expect log Error. Check internet connection!\nexpect int currentDay 12\n"
                                    "expect nothas totalHours\nexpect nothas endTimeHours\n"},
        {"coming back offline only says so",
         Reference("9", "0", "0") + Reply("12-13-2024/10:00:00") +
             "device online false\npause\nresume\nexpect log Error. Check internet connection!\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Play(c.text), "") << c.name;
    }
}

TEST(NetworkClockTest, AReplyItCannotReadStopsAtTheFirstBadFieldAndKeepsWhatCameBefore) {
    // After a reference of day 12 at 09:00:00: the date comes before the time, so a good date with
    // a bad time still moves the day, but stores no reading and measures nothing.
    const std::string nothing =
        "expect int currentDay 12\nexpect nothas endTimeHours\nexpect nothas totalHours\n";
    const std::string dayOnly =
        "expect int currentDay 13\nexpect nothas endTimeHours\nexpect nothas totalHours\n";
    const struct {
        const char* reply;
        const std::string& outcome;
    } cases[] = {
        {"", nothing},
        {"12-13-2024", nothing},
        {"12-13-2024 10:00:00", nothing},
        {"12.13.2024/10:00:00", nothing},
        {"12-xx-2024/10:00:00", nothing},
        {"12--2024/10:00:00", nothing},
        {"12-40-2024/10:00:00", nothing},
        {"12--5-2024/10:00:00", nothing},
        {"12-99999999999-2024/10:00:00", nothing},
        {"12-13-2024/", dayOnly},
        {"12-13-2024/10", dayOnly},
        {"12-13-2024/10:00", dayOnly},
        {"12-13-2024/10-00-00", dayOnly},
        {"12-13-2024/ten:00:00", dayOnly},
        {"12-13-2024/nan:00:00", dayOnly},
        {"12-13-2024/25:00:00", dayOnly},
        {"12-13-2024/-1:00:00", dayOnly},
        {"12-13-2024/1e30:00:00", dayOnly},
        {"12-13-2024/10:61:00", dayOnly},
        {"12-13-2024/10:00:00 and more", dayOnly},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Play(Reference("9", "0", "0") + Reply(c.reply) + c.outcome), "") << '"' << c.reply << '"';
    }
}

TEST(NetworkClockTest, AFirstRunWithoutTheServerIsTriedAgainAtTheNextStart) {
    const auto save = std::filesystem::temp_directory_path() /
                      ("tollivar-clock-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove(save);
    // Offline the first time: "Error", and no reference.
    const std::string first =
        "start\nframes 4\nexpect log Error\nexpect nothas firstTime\nexpect nothas currentDay\n";
    // The next start asks again and stores the first reference.
    const std::string second = "device time 03-14-2025/16:20:05\nstart\nframes 4\nexpect log SaveTime\n"
                               "expect int firstTime 1\nexpect int currentDay 14\nexpect int startDaily 1\n"
                               "expect float currentTimeHours 16\nexpect float currentTimeSecond 5\n";
    // A first reply with a good date and a bad time starts the day count, and no reference yet.
    const std::string badTime =
        "device time 03-14-2025/16:xx:05\nstart\nframes 4\n"
        "expect int currentDay 14\nexpect int startDaily 1\nexpect nothas firstTime\n";
    EXPECT_EQ(Play(first, {}, save), "");
    EXPECT_EQ(Play(second, {}, save), "");
    std::filesystem::remove(save);
    EXPECT_EQ(Play(badTime), "");
}

} // namespace
