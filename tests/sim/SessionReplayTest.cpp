// Sessions recorded headless by the engine's recorder on the game's own scenes, on the runner's
// device, and played back by the runner: what the window and the page record, without them.
#include "ScenarioPlayer.h"
#include "SimDevice.h"

#include "core/LaunchOptions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SessionRecorder.h"
#include "save/FolderRestorePointShelf.h"
#include "save/MemoryRestorePointShelf.h"
#include "save/RestorePointLines.h"
#include "save/SaveVault.h"
#include "scenes/GameData.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

using namespace sim;

namespace {

// A game past its first steps, one step before the boss battle.
void SeedSave(engine::PreferenceStore& store) {
    for (auto [key, value] : {std::pair{"Notif", 1},
                              {"privacy", 1},
                              {"isFirstTime", 1},
                              {"consents", 7},
                              {"tutoUI", 10},
                              {"tuto", 2},
                              {"tutoUpgrade", 1},
                              {"firstInit", 1},
                              {"level", 3},
                              {"currStep", 8},
                              {"ruby", 30},
                              {"bonusCountmoneyRain", 2}}) {
        store.SetInt(key, value);
    }
    store.SetFloat("money", 50000.25f);
    store.SetFloat("moneyNeed", 1e9f);
}

// The platform's part: the frames, the device's clock, the play time.
struct Shell {
    engine::Engine& engine;
    SimDevice& device;
    save::SaveVault& vault;

    void Frame(float seconds) {
        engine.Step(seconds);
        vault.AddPlayTime(seconds);
        device.PassTime(seconds);
    }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            Frame(seconds);
        }
    }
    void Away(double seconds) {
        engine.SetApplicationPaused(true);
        device.PassTime(seconds);
        engine.SetApplicationPaused(false);
    }
};

// Records a session played by `play` from the seeded save, through to the app's close; the device
// keeps the restore points `points` (name, text).
std::string Record(const std::function<void(Shell&)>& play,
                   const std::vector<std::pair<std::string, std::string>>& points = {}) {
    const bool developer = LaunchOptions::Current().developerMode;
    LaunchOptions::Current().developerMode = true;
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    SeedSave(*store);
    engine::SessionRecorder recorder;
    {
        SimDevice device;
        device.Set("time", "12-31-2026/21:53:40");
        auto shelf = std::make_unique<save::MemoryRestorePointShelf>();
        for (const auto& [name, text] : points) {
            std::string error;
            EXPECT_TRUE(shelf->Write(name, text, error)) << error;
        }
        std::vector<std::string> launch = save::RestorePointLines(*shelf);
        launch.insert(launch.begin(),
                      {"game " + scenes::GameData::Load(TOLLIVAR_DATA_DIR)->Fingerprint(), "developer true"});
        save::SaveVault vault(*store, std::move(shelf));
        save::SaveVault::Install(&vault);
        {
            engine::Engine engine;
            engine.SetPreferences(store.get());
            EXPECT_TRUE(scenes::RegisterGameScenes(engine));
            recorder.Begin(engine, *store, 4242, launch);
            EXPECT_TRUE(engine.LoadScene(scenes::kBootScene));
            recorder.Started("boot");
            Shell shell{engine, device, vault};
            play(shell);
            engine.SetApplicationPaused(true);
        }
        recorder.Finish();
        save::SaveVault::Install(nullptr);
    }
    LaunchOptions::Current().developerMode = developer;
    return recorder.text();
}

FileOutcome Replay(const std::string& text, std::ostream& out,
                   std::optional<std::filesystem::path> savePath = std::nullopt) {
    ParseResult parsed = ParseScenario(text, "recorded.scn");
    if (const auto* error = std::get_if<ScenarioError>(&parsed)) {
        ADD_FAILURE() << error->Describe();
        return {};
    }
    PlayOptions options;
    options.registerScenes = [](engine::Engine& e) { return scenes::RegisterGameScenes(e); };
    options.savePath = std::move(savePath);
    return PlayScenario(std::get<Scenario>(parsed), options, out);
}

// The game's log lines with the frame each came on: two runs that played alike say the same
// things on the same frames.
class LogTrace {
public:
    LogTrace() {
        sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
            const engine::Engine* e = engine::Engine::TryCurrent();
            lines_.push_back(std::to_string(e ? e->clock().frameCount : -1) + ": " + line.text);
        });
    }
    ~LogTrace() { engine::Log::RemoveSink(sink_); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    int sink_ = 0;
    std::vector<std::string> lines_;
};

class SessionReplayTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEcho(false); }
    void TearDown() override { engine::Log::SetEcho(true); }
};

// Frames of many lengths, taps whose finger goes down and up between two frames, a drag with
// several moves a frame, the mouse moving over the game, keys, and a trip to the background.
void PlayABusySession(Shell& s) {
    engine::InputQueue& input = s.engine.input();
    s.Frames(30, 1.0f / 60.0f);
    input.PointerHover({540, 676});
    input.PointerDown({540, 676}); // the offline earnings' claim
    input.PointerUp({540, 676});
    s.Frames(20, 0.0171f);
    for (int i = 0; i < 8; ++i) {
        input.PointerDown({540.5f, 1150.25f});
        s.Frame(0.016f + 0.0007f * static_cast<float>(i));
        input.PointerUp({540.5f, 1150.25f});
        s.Frame(0.0169f);
    }
    input.PointerDown({300, 1000});
    s.Frame(0.02f);
    for (int i = 1; i <= 6; ++i) {
        input.PointerMove({300.0f + 40.0f * static_cast<float>(i), 1000.0f + 10.0f * static_cast<float>(i)});
        input.PointerMove({310.0f + 40.0f * static_cast<float>(i), 1005.0f + 10.0f * static_cast<float>(i)});
        s.Frame(0.0166f);
    }
    input.PointerUp({560, 1065});
    s.Frames(3, 0.033f);
    input.KeyDown(engine::Key::Space); // the developer's step: the boss battle follows
    input.KeyUp(engine::Key::Space);
    s.Frames(400, 1.0f / 60.0f);
    s.Away(1234.5);
    s.Frames(90, 0.0213f);
}

// A finger on the screen for a frame, lifted, and `settle` frames after.
void Tap(Shell& s, engine::Vector2 at, int settle) {
    s.engine.input().PointerDown(at);
    s.Frame(1.0f / 60.0f);
    s.engine.input().PointerUp(at);
    s.Frames(settle + 1, 1.0f / 60.0f);
}

// The game copied to the clipboard from the settings panel and pasted back: the clipboard's
// answers come on the frames they came on, and the import restarts the game scene from them.
void PlayACopyAndPaste(Shell& s) {
    s.Frames(30, 1.0f / 60.0f);
    Tap(s, {540, 676}, 30);   // the offline earnings' claim
    Tap(s, {540, 1150}, 10);  // a bill, which the import takes back
    Tap(s, {1008, 1864}, 40); // the gear
    Tap(s, {601, 1500}, 20);  // Export: Copy
    Tap(s, {540, 1150}, 10);  // on the panel: nothing
    Tap(s, {601, 1330}, 30);  // Import: Paste, which asks
    Tap(s, {720, 705}, 90);   // Replace
}

TEST_F(SessionReplayTest, ACopyAndPasteOfTheGameReplaysToTheLastDigit) {
    std::vector<std::string> played;
    std::string text;
    {
        LogTrace trace;
        text = Record(PlayACopyAndPaste);
        played = trace.lines();
    }
    ASSERT_NE(text.find("\nanswer clipboard ok \"TOLLIVAR"), std::string::npos) << text;
    // The import restarts the game scene, whose network clock asks again.
    const std::size_t replace = text.find("\ndown 720 705\n");
    ASSERT_NE(replace, std::string::npos) << text;
    ASSERT_NE(text.find("\nanswer http ok ", replace), std::string::npos) << text;
    std::ostringstream out;
    LogTrace trace;
    const FileOutcome outcome = Replay(text, out);
    EXPECT_EQ(outcome.failed, 0) << out.str();
    EXPECT_FALSE(outcome.stopped) << out.str();
    EXPECT_EQ(trace.lines(), played) << "the replay's log, frame by frame, is the session's";
}

TEST_F(SessionReplayTest, ABusySessionReplaysToTheLastDigit) {
    std::vector<std::string> played;
    std::string text;
    {
        LogTrace trace;
        text = Record(PlayABusySession);
        played = trace.lines();
    }
    ASSERT_NE(text.find("\ndown 540.5 1150.25\n"), std::string::npos) << text;
    ASSERT_NE(text.find("\nanswer http ok \"12-31-2026/21:53:40\"\n"), std::string::npos) << text;
    ASSERT_NE(text.find("\nkeydown space\nkeyup space\n"), std::string::npos);
    ASSERT_NE(text.find("\npause\n"), std::string::npos);
    std::ostringstream out;
    LogTrace trace;
    const FileOutcome outcome = Replay(text, out);
    EXPECT_EQ(outcome.failed, 0) << out.str();
    EXPECT_FALSE(outcome.stopped) << out.str();
    EXPECT_GT(outcome.passed, 30) << out.str();
    EXPECT_EQ(trace.lines(), played) << "the replay's log, frame by frame, is the session's";
    EXPECT_EQ(out.str().find("other game data"), std::string::npos) << out.str();
}

// A recording from a version of the game with other data still plays, and says first why it may
// not replay exactly.
TEST_F(SessionReplayTest, ARecordingWithOtherGameDataSaysSoBeforeItPlays) {
    std::string text = Record([](Shell& s) { s.Frames(5, 1.0f / 60.0f); });
    const std::size_t at = text.find("\ngame ");
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at + 6, 16, "0123456789abcdef");
    std::ostringstream out;
    const FileOutcome outcome = Replay(text, out);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_NE(out.str().find(
                  "recorded.scn:4: note: the recording was played with other game data (0123456789abcdef; "
                  "this game's is "),
              std::string::npos)
        << out.str();
}

// Three idle minutes at one length with an odd frame every ten seconds: a line for each run, so
// an idle hour stays a few kilobytes whatever its number of frames.
TEST_F(SessionReplayTest, QuietFramesAreGroupedByLength) {
    std::size_t shortText = 0;
    const std::string text = Record([&](Shell& s) {
        for (int tenSeconds = 0; tenSeconds < 18; ++tenSeconds) {
            s.Frames(599, 1.0f / 60.0f);
            s.Frame(0.0171f);
        }
        shortText = engine::SessionRecorder::Current()->text().size();
    });
    EXPECT_LT(shortText, 4096u) << text;
    std::ostringstream out;
    const FileOutcome outcome = Replay(text, out);
    EXPECT_EQ(outcome.failed, 0) << out.str();
    EXPECT_FALSE(outcome.stopped) << out.str();
}

// A recording edited by hand so that it answers a question the game never asked: the replay
// stops at that line and says why, instead of feeding the answer to the next question.
TEST_F(SessionReplayTest, AnAnswerNoQuestionWaitsForStopsTheReplayAtItsLine) {
    const std::string text = Record([](Shell& s) { s.Frames(10, 1.0f / 60.0f); });
    const std::size_t at = text.find("\nquit\n");
    ASSERT_NE(at, std::string::npos);
    const std::string edited = text.substr(0, at) + "\nanswer http ok \"again\"" + text.substr(at);
    std::ostringstream out;
    const FileOutcome outcome = Replay(edited, out);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_NE(out.str().find(": answer http: the game has no question to the device's http waiting for this "
                             "answer"),
              std::string::npos)
        << out.str();
}

// The restore points on the device at the start go into the recording, so that the replay's
// settings panel lists (and loads) the same ones.
TEST_F(SessionReplayTest, TheRestorePointsOfTheDeviceAreOnTheReplaysShelf) {
    const std::string point = "tollivar-preferences 1\nint level 2\nend 1\n";
    const std::string text = Record([](Shell& s) { s.Frames(5, 1.0f / 60.0f); }, {{"timed", point}});
    ASSERT_NE(text.find("\nrestorepoint \"timed\" hex:"), std::string::npos) << text;
    std::string folder = (std::filesystem::temp_directory_path() / "tollivar-replay-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    const std::filesystem::path save = std::filesystem::path(folder) / "save.txt";
    std::ostringstream out;
    const FileOutcome outcome = Replay(text, out, save);
    EXPECT_EQ(outcome.failed, 0) << out.str();
    std::string error;
    const std::optional<std::string> kept =
        save::FolderRestorePointShelf(save::FolderRestorePointShelf::FolderBeside(save)).Read("timed", error);
    EXPECT_EQ(kept, point) << error;
    std::filesystem::remove_all(folder);
}

} // namespace
