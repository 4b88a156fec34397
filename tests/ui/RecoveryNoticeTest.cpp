// A save damaged between two launches: the next launch restores the newest restore point and tells
// the player so on screen, over the pop-ups the game opens at start, until the player closes it.
#include "ScenarioPlayer.h"
#include "engine/Log.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class RecoveryNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "tollivar-recovery-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
        options.savePath = folder / "save.txt";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Plays `text` on the save file; the report of the player, or "" when every line passed.
    std::string Play(const std::string& text) {
        sim::ParseResult parsed = sim::ParseScenario(text, "t.scn");
        if (auto* error = std::get_if<sim::ScenarioError>(&parsed)) {
            return error->Describe();
        }
        std::ostringstream out;
        const sim::FileOutcome outcome = sim::PlayScenario(std::get<sim::Scenario>(parsed), options, out);
        return outcome.failed == 0 && !outcome.stopped ? "" : out.str();
    }

    std::string SaveText() {
        std::ifstream in(*options.savePath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void WriteSave(const std::string& text) {
        std::ofstream out(*options.savePath, std::ios::binary | std::ios::trunc);
        out << text;
    }

    std::filesystem::path folder;
    sim::PlayOptions options;
};

// A game at level 12, back after three hours, whose restore point "import" (made by importing its
// own export) holds a step passed: what a recovery brings back.
constexpr const char* kFirstLaunch = R"(set int firstInit 1
set int tutoUI 10
set int tuto 2
set int tutoUpgrade 1
set int level 12
set float money 1234.5
set float totalHours 3
device online false
start
press Canvas/Header/SettingsButton
press */Export/Copy
key space
wait 2.2
expect int currStep 1
press */Import/Paste
frames 2
press */SettingsDialog/Box/Yes
frames 3
expect nothas currStep
)";

TEST_F(RecoveryNoticeTest, ADamagedSaveIsRestoredAndThePlayerIsToldOnTopOfEverything) {
    ASSERT_EQ(Play(kFirstLaunch), "");
    struct Damage {
        const char* what;
        std::string (*damage)(std::string);
    };
    const Damage damages[] = {
        {"cut in half", [](std::string s) { return s.substr(0, s.size() / 2); }},
        {"a digit of the money changed",
         [](std::string s) {
             const std::size_t at = s.find("money 1234.5");
             s[at + 7] = '9';
             return s;
         }},
    };
    const std::string good = SaveText();
    ASSERT_NE(good.find("money 1234.5"), std::string::npos) << good;
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        WriteSave(d.damage(good));
        // Online, this returning player also meets the offline earnings pop-up; the notice stands
        // over it, and a tap where its button is closes it.
        EXPECT_EQ(Play(R"(start
expect active SettingsCanvas/RecoveryNotice true
expect active Canvas/DailyReward true
expect log Recovery notice shown: Your save could not be read. The game from
expect int currStep 1
expect float money 1234.5
expect text Canvas/Header/LevelText 12
tap 540 705
expect active SettingsCanvas/RecoveryNotice false
expect active Canvas/DailyReward true
)"),
                  "");
    }
    // Told once: the next launch starts as any other.
    EXPECT_EQ(Play("start\nexpect active SettingsCanvas/RecoveryNotice false\nexpect int currStep 1\n"), "");
}

TEST_F(RecoveryNoticeTest, AGoodSaveShowsNoNotice) {
    ASSERT_EQ(Play(kFirstLaunch), "");
    EXPECT_EQ(Play("start\nexpect active SettingsCanvas/RecoveryNotice false\nexpect nothas currStep\n"), "");
}

} // namespace
