// The simulated player on the real game scene: a few minutes of play must make a whole table and
// the same one for the same seed; the choice of the row to buy, on small tables of rows.
#include "SimulatedPlay.h"
#include "LevelChart.h"
#include "PlayRecord.h"
#include "RowChoice.h"
#include "ScenarioPlayer.h"
#include "SimCommandLine.h"

#include "engine/Log.h"
#include "scenes/GameScenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using namespace sim;
using ::testing::HasSubstr;

namespace {

// Checks the simulated player at three depths: whole plays on the real game scenes, the row-buying
// rules on hand-made offers, and the command line with its exit codes and messages. The play tests
// go through Play, which turns a profile, a length and a seed into a PlayRecord, and Table renders
// that record both for comparison and for failure messages. The row tests need no engine, as they
// call the choice functions directly. The command line tests capture output in string streams that
// each Run empties first.
SceneRegistrar GameScenes() {
    return [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
}

// The profile must be a name ProfileNamed knows, because its result is dereferenced at once. Hours
// may be a fraction: 5.0 / 60 asks for five minutes.
PlayRecord Play(const std::string& profile, double hours, std::uint64_t seed) {
    engine::Log::SetEcho(false);
    PlayRequest request;
    request.profile = *ProfileNamed(profile);
    request.hours = hours;
    request.seed = seed;
    request.registerScenes = GameScenes();
    std::variant<PlayRecord, std::string> played = PlaySimulated(request);
    // PlaySimulated reports a problem as a string. ADD_FAILURE marks the test failed but does not
    // leave the function, so an empty record goes back and the caller's ASSERT on its size stops
    // the test before anything is indexed.
    if (const auto* problem = std::get_if<std::string>(&played)) {
        ADD_FAILURE() << *problem;
        return {};
    }
    return std::get<PlayRecord>(played);
}

std::string Table(const PlayRecord& record) {
    std::ostringstream text;
    WriteTable(record, text);
    return text.str();
}

TEST(SimulatedPlayTest, AFewMinutesOfActivePlayMakeAWholeTableTheSameForTheSameSeed) {
    const PlayRecord first = Play("active", 5.0 / 60, 7);
    const PlayRecord again = Play("active", 5.0 / 60, 7);
    // Comparing the rendered text covers every column of the table at once.
    EXPECT_EQ(Table(first), Table(again));

    // A line for every level from the first, in order, at clocks that never go back.
    // The first level takes about a minute and a half, the second under three.
    ASSERT_GE(first.levels.size(), 3u) << Table(first);
    for (std::size_t i = 0; i < first.levels.size(); ++i) {
        const LevelLine& line = first.levels[i];
        EXPECT_EQ(line.level, static_cast<int>(i) + 1) << Table(first);
        EXPECT_EQ(line.run, 1);
        // Wall time also counts the time away between sessions, so it can equal play time but not
        // fall below it.
        EXPECT_GE(line.wallSeconds, line.playSeconds);
        if (i > 0) {
            EXPECT_GT(line.playSeconds, first.levels[i - 1].playSeconds);
            EXPECT_EQ(line.battlesWon, static_cast<int>(i)) << "each level after the first is a boss won";
        }
    }
    // The last look may run on a few seconds (a menu visit is not cut short).
    EXPECT_GE(first.end.playSeconds, 5 * 60);
    // The accepted range is 300 up to, but not including, 315 seconds of play.
    EXPECT_LT(first.end.playSeconds, 5 * 60 + 15);
    EXPECT_GT(first.levels.back().upgrades[0], 0) << "an active player buys bills per tap at once";
    ASSERT_EQ(first.sessions.size(), 1u);
}

TEST(SimulatedPlayTest, CasualSessionsAreFiveMinutesWithTwoHoursAwayBetween) {
    // The length is wall time: 2 h 10 min is 7800 s, which is 300 s of play, 7200 s away and 300 s
    // of play. The second session therefore starts near 7500 s and the play total is near 600 s.
    const PlayRecord record = Play("casual", 2 + 10.0 / 60, 3);
    // ASSERT rather than EXPECT, as sessions[1] is read below.
    ASSERT_EQ(record.sessions.size(), 2u) << Table(record);
    EXPECT_NEAR(record.sessions[0].playSeconds, 5 * 60, 15);
    EXPECT_NEAR(record.sessions[1].wallStart, 5 * 60 + 2 * 3600, 15);
    EXPECT_NEAR(record.end.playSeconds, 10 * 60, 15);
    EXPECT_NEAR(record.end.wallSeconds, 10 * 60 + 2 * 3600, 15);
    EXPECT_GE(record.end.level, 2) << Table(record);
}

// What a casual player meets in its first five minutes: the achievements it reached claimed, and
// their rubies spent in the shop, on two seeds.
TEST(SimulatedPlayTest, TheCasualPlayerClaimsAnAchievementAndSpendsRubiesInItsFirstSession) {
    for (const std::uint64_t seed : {1u, 4u}) {
        const PlayRecord record = Play("casual", 5.0 / 60, seed);
        ASSERT_EQ(record.sessions.size(), 1u) << Table(record);
        EXPECT_EQ(record.firstClaimSession, 1u) << Table(record);
        EXPECT_GT(record.sessions[0].achievementsClaimed, 0) << Table(record);
        EXPECT_GT(record.sessions[0].rubiesSpent, 0) << Table(record);
        EXPECT_THAT(Table(record), HasSubstr("achievement rewards claimed: ")) << "seed " << seed;
    }
}

TEST(SimulatedPlayTest, TheCsvHasAHeaderAndALinePerLevelAndTheChartAPanelPerProfile) {
    // Built by hand, without playing, so the expected text follows from the few fields set here
    // and the defaults of the rest.
    PlayRecord one;
    one.profile = "active";
    one.levels = {LevelLine{}, LevelLine{}};
    one.levels[1].level = 2;
    one.levels[1].wallSeconds = 90;
    // The end is put at 600 s, later than the last level's 90 s, as in a play that goes on after
    // its last level-up.
    one.end = one.levels[1];
    one.end.wallSeconds = 600;
    PlayRecord two = one;
    two.profile = "idle";
    std::ostringstream csv;
    WriteCsv({one, two}, csv);
    const std::string text = csv.str();
    // One header plus two level lines for each of the two records makes 5; the end state adds no
    // line of its own.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_THAT(text, HasSubstr("profile,seed,run,level,play_seconds"));
    // Reads as seed 0, run 1, level 2, no play time and 90 s of wall time. The leading newline
    // pins the match to the start of a line.
    EXPECT_THAT(text, HasSubstr("\nidle,0,1,2,0.000,90.000,"));

    std::ostringstream svg;
    WriteLevelChart({one, two}, svg);
    EXPECT_THAT(svg.str(), HasSubstr("<svg"));
    EXPECT_THAT(svg.str(), HasSubstr(">active: level against hours"));
    EXPECT_THAT(svg.str(), HasSubstr(">idle: level against hours"));
}

// The expected value is an index into rows; an empty one means that nothing is bought.
struct ChoiceCase {
    const char* why;
    std::vector<RowOffer> rows;
    std::optional<std::size_t> expected;
};

// Always sets a price, so the case of a row without one builds its RowOffer directly with nullopt.
RowOffer Row(const char* name, double price, bool affordable, bool owned, bool rubies = false) {
    return {name, price, affordable, owned, rubies};
}

// In the saving cases the shoes at 1000 are new and out of reach, which limits owned rows to 100:
// 90 passes, while 150 and 200 do not. The ruby row at 10 would set a limit of 1 and block the buy
// at 200 if it counted for money rows, and the expected 0 shows that it does not.
TEST(RowChoiceTest, WhichRowASensiblePlayerBuysFirst) {
    const ChoiceCase cases[] = {
        {"nothing affordable", {Row("nbrbills", 200, false, true), Row("billsvalue", 300, false, true)}, {}},
        {"the cheapest of the owned rows",
         {Row("nbrbills", 200, true, true), Row("billsvalue", 150, true, true),
          Row("critical", 900, true, true)},
         1},
        {"a new row before a cheaper owned one",
         {Row("nbrbills", 200, true, true), Row("headwear", 1000, true, false)},
         1},
        {"a tie goes to the row higher up",
         {Row("nbrbills", 200, true, true), Row("billsvalue", 200, true, true)},
         0},
        {"saving for a new row: only owned rows at a tenth of its price",
         {Row("nbrbills", 90, true, true), Row("billsvalue", 150, true, true),
          Row("shoes", 1000, false, false)},
         0},
        {"saving for a new row: nothing cheap enough",
         {Row("nbrbills", 200, true, true), Row("shoes", 1000, false, false)},
         {}},
        {"a ruby row out of reach does not stop money buys",
         {Row("nbrbills", 200, true, true), Row("moneyrain", 10, false, false, true)},
         0},
        {"a row showing no price (MAX) is bought last",
         {RowOffer{"moneyrain", std::nullopt, true, true, true}, Row("nbrbills", 200, true, true)},
         1},
    };
    // EXPECT lets the remaining cases run after a mismatch, and the why text tells which one
    // failed.
    for (const ChoiceCase& c : cases) {
        EXPECT_EQ(ChooseRow(c.rows), c.expected) << c.why;
    }
}

TEST(RowChoiceTest, ThePriceItComesBackForIsTheCheapestRowItWouldBuy) {
    // Saving for the shoes (1000): the bills per tap at 200 are not worth it, the pants at 90 are.
    const std::vector<RowOffer> saving = {
        Row("nbrbills", 200, false, true), Row("billsvalue", 90, false, true),
        Row("shoes", 1000, false, false), Row("moneyrain", 10, false, false, true)};
    // The second argument picks the currency, false for money and true for rubies. The ruby row at
    // 10 is cheaper than the 90 but must not show up in the money answer.
    EXPECT_EQ(NextPrice(saving, false), 90);
    EXPECT_EQ(NextPrice(saving, true), 10);
    const std::vector<RowOffer> notSaving = {Row("nbrbills", 200, false, true),
                                             Row("billsvalue", 300, true, true)};
    // With no new row to save for, the tenth rule does not apply and the lower of 200 and 300
    // wins, although the 200 is not affordable yet. No row is priced in rubies, so the ruby answer
    // is empty.
    EXPECT_EQ(NextPrice(notSaving, false), 200);
    EXPECT_EQ(NextPrice(notSaving, true), std::nullopt);
}

TEST(RowChoiceTest, WhatItSavesForIsTheCheapestNewRowOutOfReachInThatCurrency) {
    // The money chest (20 rubies) out of reach: the rubies are kept for it, whatever money rows show.
    const std::vector<RowOffer> shop = {
        Row("MoneyChest", 20, false, false, true), Row("BoosterChest", 10, true, false, true),
        Row("x2money", 300, false, false, true), Row("shoes", 1000, false, false)};
    // BoosterChest at 10 is cheaper but affordable, so it is no target; of the two out of reach,
    // 20 beats 300.
    EXPECT_EQ(SavingTarget(shop, true), 20);
    EXPECT_EQ(SavingTarget(shop, false), 1000);
    // Bought once, or affordable: nothing to save for.
    const std::vector<RowOffer> bought = {Row("MoneyChest", 20, false, true, true),
                                          Row("BoosterChest", 10, true, false, true)};
    EXPECT_EQ(SavingTarget(bought, true), std::nullopt);
}

class PlayCommandLineTest : public ::testing::Test {
protected:
    // Takes the arguments that follow "play" and returns the exit code. out and err hold the text
    // of the latest call only, so check them before calling Run again.
    int Run(std::vector<std::string> args) {
        engine::Log::SetEcho(false);
        args.insert(args.begin(), {"tollivar-sim", "play"});
        std::vector<const char*> argv;
        // The pointers lead into the strings of args, so args must not change from here until the
        // command line returns. The loop variable has to be a reference, or they would point into
        // a temporary copy.
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        out.str("");
        err.str("");
        // An empty dataDir selects the overload without a folder. The inner lambda copies the path
        // because it is called after this one has returned.
        auto scenes = [](const std::string& dataDir) -> SceneRegistrar {
            return [dataDir](engine::Engine& engine) {
                return dataDir.empty() ? scenes::RegisterGameScenes(engine)
                                       : scenes::RegisterGameScenes(engine, dataDir);
            };
        };
        return RunSimCommandLine(static_cast<int>(argv.size()), argv.data(), scenes, out, err);
    }
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(PlayCommandLineTest, MistakesAreNamedAndNothingIsPlayed) {
    // Nothing creates this folder; the case that names it depends on its absence.
    const std::string missing = (std::filesystem::temp_directory_path() / "no-such-tollivar-folder").string();
    struct Mistake {
        std::vector<std::string> args;
        std::string said;
    } mistakes[] = {
        {{}, "--profile"},
        {{"--profile", "speedrunner"}, "speedrunner"},
        {{"--profile", "idle", "--hours", "-1"}, "--hours"},
        {{"--profile", "idle", "--hours", "0"}, "--hours"},
        {{"--profile", "idle", "--seed", "x1"}, "--seed"},
        {{"--profile", "idle", "--data", missing}, missing},
        {{"--profile", "idle", "--profile", "active", "--save", missing + "/s"}, "--save"},
    };
    for (const Mistake& m : mistakes) {
        EXPECT_EQ(Run(m.args), kExitMalformed) << m.said;
        // Joins both streams, so the test does not fix which of them carries the message. Each
        // case looks for the option or value at fault.
        EXPECT_THAT(err.str() + out.str(), HasSubstr(m.said));
        // "run level" stands for the table's heading here: its absence from out shows that no
        // table was printed.
        EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("run level")));
    }
}

// Both command lines are well formed and fail in the work itself, hence kExitFailed. An existing
// but empty data folder differs in this from a missing one, which the test above expects as
// kExitMalformed.
TEST_F(PlayCommandLineTest, ADataFolderWithoutTheGamesDataAndAnUnwritableCsvFail) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "tollivar-empty-data";
    std::filesystem::create_directories(empty);
    EXPECT_EQ(Run({"--profile", "idle", "--hours", "0.01", "--data", empty.string()}), kExitFailed);
    EXPECT_THAT(err.str(), HasSubstr("play idle: the game's scenes could not be made"));
    std::filesystem::remove_all(empty);

    // 0.01 hours is 36 seconds of play, enough to reach the writing of the file. The path must lie
    // in a directory that does not exist.
    EXPECT_EQ(Run({"--profile", "idle", "--hours", "0.01", "--csv", "/no-such-dir/t.csv"}), kExitFailed);
    EXPECT_THAT(err.str(), HasSubstr("/no-such-dir/t.csv: cannot be written"));
}

} // namespace
