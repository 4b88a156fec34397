#include "ScenarioPlayer.h"
#include "SimCommandLine.h"
#include "SimTestScene.h"

#include "engine/AudioRecorder.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace sim;
using simtest::FrameRecord;
using simtest::Recording;
using ::testing::HasSubstr;

namespace {

// Holds what a play needs and what it leaves behind. googletest builds a new fixture for each
// test, so recordings, options and folder start fresh, but two plays within one test share them.
class ScenarioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        // The registrar keeps a pointer to recording, which works because the member outlives
        // every play of the test.
        options.registerScenes = simtest::Registrar(&recording);
    }
    void TearDown() override {
        // The folder exists only if the test asked for it; most tests play from memory and leave
        // nothing to remove.
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }

    // Plays a scenario given as text under the name t.scn, which is what the messages start with.
    // Text that does not parse is recorded as a test failure and gives an empty outcome. The
    // output is cleared first, so after a second call out holds the text of that play alone.
    FileOutcome Play(std::string_view text) {
        ParseResult parsed = ParseScenario(text, "t.scn");
        if (auto* error = std::get_if<ScenarioError>(&parsed)) {
            ADD_FAILURE() << error->Describe();
            return {};
        }
        out.str("");
        return PlayScenario(std::get<Scenario>(parsed), options, out);
    }

    // Makes the temporary folder on first use and returns the same one afterwards, so files
    // written at different moments of a test lie side by side.
    std::filesystem::path Folder() {
        if (folder.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "tollivar-sim-XXXXXX").string();
            // The name is filled in inside pattern's own buffer, so it is the real path only after
            // this call.
            if (!mkdtemp(pattern.data())) {
                ADD_FAILURE() << "mkdtemp failed";
            }
            folder = pattern;
        }
        return folder;
    }
    std::string WriteFile(const std::string& name, std::string_view text) {
        const std::filesystem::path path = Folder() / name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // a play opens the file.
        std::ofstream(path) << text;
        return path.string();
    }
    // Runs the program's entry point in this process with the arguments a shell would give, and
    // returns its exit status. Both streams are cleared first, so checks see this run only.
    int RunCommandLine(std::vector<std::string> args) {
        // The program name goes in before any pointer is taken: inserting moves the strings, and
        // pointers from c_str() would no longer be valid.
        args.insert(args.begin(), "tollivar-sim");
        std::vector<const char*> argv;
        for (const std::string& arg : args) {
            argv.push_back(arg.c_str());
        }
        out.str("");
        err.str("");
        return RunSimCommandLine(
            static_cast<int>(argv.size()), argv.data(),
            [this](const std::string&) { return options.registerScenes; }, out, err);
    }

    // The frames the recorder saw after the first one (the one `start` runs).
    std::vector<FrameRecord> FramesAfterStart() const {
        // Needs at least one recorded frame, so the scenario must have got through start.
        return {recording.frames.begin() + 1, recording.frames.end()};
    }

    Recording recording;
    PlayOptions options;
    std::ostringstream out;
    std::ostringstream err;
    std::filesystem::path folder;
};

// start itself runs one frame, so the checks after it already find the text of frame 1 and no
// further frame is recorded.
TEST_F(ScenarioPlayerTest, StartWakesTheSceneAndRunsItsFirstFrame) {
    const FileOutcome outcome = Play("start\nexpect int developer 1\nexpect text Recorder frame 1\n");
    EXPECT_EQ(outcome.passed, 2) << out.str();
    ASSERT_EQ(recording.frames.size(), 1u);
    EXPECT_EQ(recording.frames[0].frame, 1);
}

// The finger goes down in one frame and up in the next, at the same point. The extra frame shows
// that nothing of the tap is left over afterwards: no press, no hold and no release.
TEST_F(ScenarioPlayerTest, TapIsTwoFramesDownThenUp) {
    Play("start\ntap 100 200\nframes 1\n");
    const std::vector<FrameRecord> f = FramesAfterStart();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_TRUE(f[0].began && f[0].held && !f[0].ended);
    EXPECT_EQ(f[0].position, (engine::Vector2{100, 200}));
    EXPECT_TRUE(!f[1].began && !f[1].held && f[1].ended);
    EXPECT_EQ(f[1].position, (engine::Vector2{100, 200}));
    EXPECT_TRUE(!f[2].began && !f[2].held && !f[2].ended);
}

// A swipe of N held frames takes N + 2 in all, here 1 + 3 + 1 = 5. The landing frame stays at the
// start point, and the release repeats the end point.
TEST_F(ScenarioPlayerTest, SwipeIsDownThenNHeldFramesInEqualStepsThenUp) {
    Play("start\nswipe 0 0 30 -60 3\n");
    const std::vector<FrameRecord> f = FramesAfterStart();
    ASSERT_EQ(f.size(), 5u);
    EXPECT_TRUE(f[0].began && f[0].held);
    EXPECT_EQ(f[0].position, (engine::Vector2{0, 0}));
    // Each held frame moves by a third of the way, (30, -60) / 3 = (10, -20), so the last one is
    // already at the end point.
    const engine::Vector2 steps[] = {{10, -20}, {20, -40}, {30, -60}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(!f[1 + i].began && f[1 + i].held && !f[1 + i].ended) << "held frame " << i;
        EXPECT_FLOAT_EQ(f[1 + i].position.x, steps[i].x);
        EXPECT_FLOAT_EQ(f[1 + i].position.y, steps[i].y);
    }
    EXPECT_TRUE(f[4].ended && !f[4].held);
    EXPECT_EQ(f[4].position, (engine::Vector2{30, -60}));
}

TEST_F(ScenarioPlayerTest, TouchPlaysAFingersPathFrameByFrameAtEachFramesLength) {
    Play("start\ntouch 10 20 0.02 15 25 0.015 30 40 0.018\nstep 0.25\n");
    const std::vector<FrameRecord> f = FramesAfterStart();
    ASSERT_EQ(f.size(), 4u);
    EXPECT_TRUE(f[0].began && f[0].held && !f[0].ended);
    EXPECT_EQ(f[0].position, (engine::Vector2{10, 20}));
    EXPECT_EQ(f[0].deltaTime, 0.02f);
    EXPECT_TRUE(!f[1].began && f[1].held && !f[1].ended);
    EXPECT_EQ(f[1].position, (engine::Vector2{15, 25}));
    EXPECT_EQ(f[1].deltaTime, 0.015f);
    EXPECT_TRUE(!f[2].held && f[2].ended);
    EXPECT_EQ(f[2].position, (engine::Vector2{30, 40}));
    EXPECT_EQ(f[2].deltaTime, 0.018f);
    // step: one frame of its own length, no finger.
    EXPECT_TRUE(!f[3].began && !f[3].held && !f[3].ended);
    EXPECT_EQ(f[3].deltaTime, 0.25f);
}

// Two long frames, then 0.05 s times 60 = 3 ordinary ones, then one for each key: 7 in all.
TEST_F(ScenarioPlayerTest, FramesWaitAndKeysRunTheirFrames) {
    Play("start\nframes 2 0.5\nwait 0.05\nkey space\nkey up\n");
    const std::vector<FrameRecord> f = FramesAfterStart();
    ASSERT_EQ(f.size(), 2u + 3u + 2u);
    EXPECT_EQ(f[0].deltaTime, 0.5f);
    // The first frame of the wait: the 0.5 s given to frames holds for that command alone.
    EXPECT_EQ(f[2].deltaTime, 1.0f / 60.0f);
    EXPECT_TRUE(f[5].space && !f[5].up);
    EXPECT_TRUE(f[6].up && !f[6].space);
    // The last frame of the wait, just before the first key, so a key must not reach back into it.
    EXPECT_FALSE(f[4].space || f[4].right || f[4].up);
}

// Only the frame of start is recorded, so the scene hears of both changes straight away and not by
// way of a further frame.
TEST_F(ScenarioPlayerTest, PauseAndResumeReachTheSceneWithoutAFrame) {
    Play("start\npause\nresume\n");
    EXPECT_EQ(recording.frames.size(), 1u);
    ASSERT_EQ(recording.pauses.size(), 2u);
    EXPECT_EQ(recording.pauses[0], std::make_pair(true, std::int64_t{1}));
    EXPECT_EQ(recording.pauses[1], std::make_pair(false, std::int64_t{1}));
}

TEST_F(ScenarioPlayerTest, ATripToTheBackgroundMovesTheDevicesClockOnWithoutAFrame) {
    // The device's clock runs with the frames too: two seconds played while paused are time away.
    Play("start\nwait 1\nbackground 5400.5\npause\nwait 2\nresume\nbackground 0\n");
    EXPECT_EQ(recording.frames.size(), 1u + 60u + 120u);
    ASSERT_EQ(recording.pauses.size(), 6u);
    EXPECT_EQ(recording.pauses[0], std::make_pair(true, std::int64_t{61}));
    EXPECT_EQ(recording.pauses[1], std::make_pair(false, std::int64_t{61}));
    ASSERT_EQ(recording.awaySeconds.size(), 3u);
    EXPECT_EQ(recording.awaySeconds[0], 5400.5);
    EXPECT_NEAR(recording.awaySeconds[1], 2.0, 1e-4);
    EXPECT_EQ(recording.awaySeconds[2], 0.0);
}

TEST_F(ScenarioPlayerTest, ExpectationsAreCountedAndFailuresSayWhereWhatAndWhat) {
    const FileOutcome outcome = Play("set int Money 5\n"
                                     "set float Rate 0.1\n"
                                     "expect int Money 5\n"
                                     "expect int Money 6\n"
                                     "expect float Rate 0.1\n"
                                     "expect float Rate 0.1000001\n"
                                     "expect float Rate 0.1000001 0.000001\n"
                                     "expect int Rate 0\n"
                                     "expect has Money\n"
                                     "expect nothas Money\n"
                                     "expect has Gems\n"
                                     "start\n"
                                     "expect text Recorder frame 1\n"
                                     "expect text Canvas/Panel/Label hidden words\n"
                                     "expect text Canvas/Panel/Label \"hidden  words\"\n"
                                     "expect active Canvas/Add true\n"
                                     "expect active Canvas/Panel/Label true\n");
    EXPECT_EQ(outcome.passed, 7);
    EXPECT_EQ(outcome.failed, 7);
    EXPECT_FALSE(outcome.stopped);
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("t.scn:4: expected int Money = 6, got int 5\n"));
    // Without a tolerance the float must match exactly, so 0.1000001 fails against 0.1. The next
    // line of the scenario allows 0.000001, and the difference of 0.0000001 passes.
    EXPECT_THAT(text, HasSubstr("t.scn:6: expected float Rate = 0.1000001, got float 0.1\n"));
    // The type counts as well as the value: a key stored as a float does not answer a check for an
    // int.
    EXPECT_THAT(text, HasSubstr("t.scn:8: expected int Rate = 0, got float 0.1\n"));
    EXPECT_THAT(text, HasSubstr("t.scn:10: expected no key Money, got int 5\n"));
    EXPECT_THAT(text, HasSubstr("t.scn:11: expected a key Gems, got no such key\n"));
    // The expected text has two blanks between the words, the label one; runs of blanks are
    // compared as they are.
    EXPECT_THAT(text, HasSubstr("t.scn:15: expected the text of Canvas/Panel/Label to be \"hidden  words\", "
                                "got \"hidden words\"\n"));
    // An object can be switched on itself and still count as inactive through a parent, so the
    // message says which of the two it is.
    EXPECT_THAT(text, HasSubstr("t.scn:17: expected Canvas/Panel/Label active, got inactive (a parent is "
                                "inactive)\n"));
}

// A missing object fails the check without stopping the file. That holds for active false too: an
// object that is not there does not pass as inactive, so a misspelt path cannot look like a
// success.
TEST_F(ScenarioPlayerTest, ExpectationsAboutMissingObjectsFailWithAReason) {
    const FileOutcome outcome = Play("start\n"
                                     "expect text Canvas/Nothing x\n"
                                     "expect active Nowhere/At/All false\n"
                                     "expect text Canvas/Plain x\n"
                                     "expect text Canvas x\n");
    EXPECT_EQ(outcome.failed, 4);
    EXPECT_THAT(out.str(), HasSubstr("t.scn:2: expected the text of Canvas/Nothing to be \"x\", got no "
                                     "object at Canvas/Nothing\n"));
    EXPECT_THAT(out.str(), HasSubstr("t.scn:3: expected Nowhere/At/All inactive, got no object at "
                                     "Nowhere/At/All\n"));
    EXPECT_THAT(out.str(), HasSubstr("t.scn:4: expected the text of Canvas/Plain to be \"x\", got an object "
                                     "without a text\n"));
}

TEST_F(ScenarioPlayerTest, LogExpectationsSeeOnlyLinesSinceTheLastOne) {
    const FileOutcome outcome = Play("start\n"
                                     "expect log recorder started\n"
                                     "expect log recorder started\n"
                                     "press Canvas/Add\n"
                                     "press Canvas/Add\n"
                                     "expect log clicked Add\n"
                                     "expect log clicked Add\n");
    EXPECT_EQ(outcome.passed, 2);
    EXPECT_EQ(outcome.failed, 2);
    EXPECT_THAT(out.str(), HasSubstr("t.scn:3: expected a log line containing \"recorder started\", got no "
                                     "log line since the last expect log\n"));
    EXPECT_THAT(out.str(), HasSubstr("t.scn:7: expected a log line containing \"clicked Add\""));
}

// Checks in a row look at the same sounds; the game running after a check starts afresh. The
// recorder stands in for the sound output only while the file plays.
TEST_F(ScenarioPlayerTest, SoundExpectationsSeeTheSoundsSinceTheGameRanAfterACheck) {
    engine::AudioClip blip;
    blip.samples.assign(480, 0.5f);
    engine::Audio::Register("blip", blip);
    engine::Audio::Register("chime", blip);
    // Copied before options.registerScenes is replaced; a wrapper that called the option itself
    // would call itself without end.
    const SceneRegistrar scene = options.registerScenes;
    options.registerScenes = [scene](engine::Engine& e) {
        // The click sound belongs to an engine, and the play creates its own, so the registrar is
        // the first place where the test can reach it.
        engine::Button::SetClickSound(e, "blip");
        return scene(e);
    };
    // Stands for whatever listened to the sounds before the play began; the checks at the end see
    // that it is cut off during the play and back in place after it.
    engine::AudioRecording outside;
    const FileOutcome outcome = Play("start\n"
                                     "expect nosound\n"
                                     "press Canvas/Add\n"
                                     "expect sound blip\n"
                                     "expect int clicks 1\n"
                                     "expect sound blip\n"
                                     "frames 1\n"
                                     "expect nosound blip\n"
                                     "press Canvas/Add\n"
                                     "frames 1\n"
                                     "press Canvas/Add\n"
                                     "expect sound blip\n"
                                     "expect sound chime\n"
                                     "expect nosound\n"
                                     "expect nosound blipp\n");
    EXPECT_EQ(outcome.passed, 6) << out.str();
    EXPECT_EQ(outcome.failed, 3);
    EXPECT_THAT(out.str(), HasSubstr("t.scn:13: expected the sound \"chime\", got blip x2\n"));
    EXPECT_THAT(out.str(), HasSubstr("t.scn:14: expected no sound, got blip x2\n"));
    // No such sound was played, and still the check fails: a name that was never registered is
    // taken for a mistake, or a misspelt nosound would pass for ever.
    EXPECT_THAT(
        out.str(),
        HasSubstr("t.scn:15: expected a sound named \"blipp\", got no sound of that name in the game\n"));
    // Empty although the buttons clicked during the play, so none of those sounds reached the
    // outer recording.
    EXPECT_TRUE(outside.recorder().sounds().empty());
    engine::Audio::Play("blip");
    EXPECT_EQ(outside.recorder().sounds().size(), 1u);
}

// Tells two cases apart. A button that exists but is locked swallows the press with a note and the
// file goes on, as it would for a player; an object that cannot be pressed at all, or is missing,
// stops the file.
TEST_F(ScenarioPlayerTest, PressClicksInteractableButtonsAndStopsOnMissingOnes) {
    FileOutcome outcome = Play("start\n"
                               "press Canvas/Add\n"
                               "press Canvas/Locked\n"
                               "expect int clicks 1\n"
                               "press Canvas/Plain\n"
                               "expect int clicks 1\n");
    EXPECT_EQ(outcome.passed, 1);
    EXPECT_TRUE(outcome.stopped);
    EXPECT_THAT(out.str(), HasSubstr("t.scn:3: note: press Canvas/Locked did nothing: the button is not "
                                     "interactable\n"));
    EXPECT_THAT(out.str(), HasSubstr("t.scn:5: press: Canvas/Plain has no button or pointer handler\n"));

    outcome = Play("start\npress Canvas/Gone\nexpect int clicks 0\n");
    EXPECT_TRUE(outcome.stopped);
    // Nothing was checked, so the counts alone would look harmless; stopped is what marks the play
    // as unsuccessful.
    EXPECT_EQ(outcome.passed + outcome.failed, 0);
    EXPECT_THAT(out.str(), HasSubstr("t.scn:2: press: no object at Canvas/Gone\n"));
}

// press and hold act on the object named by the path and call its handlers directly, while tap and
// swipe move the pointer of the screen. The pad stores the frame in which it was last released,
// which is how the scenario measures the length of a hold.
TEST_F(ScenarioPlayerTest, PressAndHoldGoToTheObjectsHandlersNotToTheScreen) {
    const FileOutcome outcome = Play("start\n"
                                     "press Canvas/Pad\n"
                                     "expect int Pad.down 1\n"
                                     "expect int Pad.click 1\n"
                                     "expect int Pad.frame 2\n"
                                     "hold Canvas/Pad 0.5\n"
                                     "expect int Pad.up 2\n"
                                     "expect int Pad.frame 33\n"
                                     "press Canvas/Add\n"
                                     "expect int clicks 1\n");
    EXPECT_EQ(outcome.failed, 0) << out.str();
    EXPECT_EQ(outcome.passed, 6);
    // The finger lands after frame 1 and lifts after frame 2; held for 0.5 s, it lifts 30 frames
    // after it landed (after frame 3).
    const std::vector<FrameRecord>& frames = recording.frames;
    // Includes the frame of start, so the whole play is covered.
    for (const FrameRecord& f : frames) {
        EXPECT_FALSE(f.began || f.held || f.ended) << "the screen's pointer never moved";
    }
}

TEST_F(ScenarioPlayerTest, APathOfNamesAtAnyDepthMustMatchOneObject) {
    const FileOutcome outcome = Play("start\n"
                                     "expect text */Row2/Price \"Row2 price\"\n"
                                     "expect text */Canvas/Row1/Buy/Price \"Row1 price\"\n"
                                     "expect interactable */Row1/Buy true\n"
                                     "expect interactable */Row2/Buy false\n"
                                     "expect fill */Bar 0.5\n"
                                     "expect fill */Bar 0.4 0.2\n"
                                     "expect text */Price x\n"
                                     "expect text */Row3/Price x\n"
                                     "expect fill */Row1 1\n"
                                     "press */Row2/Buy\n"
                                     "press */Nowhere\n");
    // The second check on Bar passes through its tolerance: 0.5 and 0.4 differ by 0.1, within the
    // 0.2 allowed.
    EXPECT_EQ(outcome.passed, 6);
    EXPECT_EQ(outcome.failed, 3);
    EXPECT_TRUE(outcome.stopped);
    // Two matches fail the check instead of the first being taken, and the message lists both full
    // paths so that the writer can pick a longer one.
    EXPECT_THAT(out.str(), HasSubstr("t.scn:8: expected the text of */Price to be \"x\", got 2 objects match "
                                     "*/Price: Canvas/Row1/Buy/Price, Canvas/Row2/Buy/Price\n"));
    EXPECT_THAT(out.str(), HasSubstr("t.scn:9: expected the text of */Row3/Price to be \"x\", got no object "
                                     "matches */Row3/Price\n"));
    EXPECT_THAT(out.str(),
                HasSubstr("t.scn:10: expected the fill of */Row1 to be 1, got an object without an "
                          "image\n"));
    EXPECT_THAT(out.str(), HasSubstr("t.scn:11: note: press */Row2/Buy did nothing: the button is not "
                                     "interactable\n"));
    // For a check, a path without a match is a failure; for press it ends the file.
    EXPECT_THAT(out.str(), HasSubstr("t.scn:12: press: no object matches */Nowhere\n"));
}

TEST_F(ScenarioPlayerTest, AStartThatFailsStopsTheFile) {
    options.registerScenes = [](engine::Engine& engine) {
        engine.RegisterScene("Game", [](engine::Scene&) {
            engine::Log::Error(gamelog::Data, "Game: data/game.json: the field \"people\" is missing");
            return false;
        });
        return true;
    };
    const FileOutcome outcome = Play("start\nexpect has Money\n");
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.passed + outcome.failed, 0);
    EXPECT_THAT(out.str(), HasSubstr("t.scn:1: start: the scene \"Game\" could not be loaded: "));

    options.registerScenes = [](engine::Engine&) { return false; };
    EXPECT_TRUE(Play("start\n").stopped);
    EXPECT_THAT(out.str(), HasSubstr("t.scn:1: start: the game's scenes could not be made"));
}

// An exception from the game is reported with the line that was playing, and the next file still
// runs.
TEST_F(ScenarioPlayerTest, AGameThatThrowsStopsOnlyItsFile) {
    const std::string throws = WriteFile("throws.scn", "start\nkey right\nexpect has roll\n");
    const std::string pass = WriteFile("pass.scn", "start\nexpect has roll\n");
    EXPECT_EQ(RunCommandLine({"scenario", throws, pass}), kExitFailed);
    EXPECT_THAT(out.str(), HasSubstr(throws + ":2: the game stopped on an exception: the recorder has no "
                                              "right key\n"));
    // The file that threw adds nothing to either count, so the summary shows no failure even
    // though the exit status does. Scripts have to go by the status.
    EXPECT_THAT(out.str(), ::testing::EndsWith("1 passed, 0 failed\n"));
}

// Plays the same scenario with a given seed and compares the dumped keys from roll onwards. The
// same seed must give the same text, another seed a different one.
TEST_F(ScenarioPlayerTest, TheSeedMakesRunsReplay) {
    auto roll = [&](std::uint64_t seed) {
        options.seed = seed;
        Play("start\ndump keys\n");
        // If the key were absent, find would give npos and substr would throw, so a missing roll
        // shows up as a failed test and not as two equal empty texts.
        return out.str().substr(out.str().find("roll"));
    };
    const std::string first = roll(5);
    EXPECT_EQ(roll(5), first);
    EXPECT_NE(roll(6), first);
}

TEST_F(ScenarioPlayerTest, ExitStatusesAndTheSummaryLine) {
    const std::string pass = WriteFile("pass.scn", "start\nexpect int developer 1\n");
    const std::string fail = WriteFile("fail.scn", "start\nexpect int developer 0\nexpect has roll\n");
    const std::string bad = WriteFile("bad.scn", "start\nframes 1\nfly away\n");
    const std::string stop = WriteFile("stop.scn", "start\npress Canvas/Gone\n");

    EXPECT_EQ(RunCommandLine({"scenario", pass}), kExitPassed);
    EXPECT_THAT(out.str(), ::testing::EndsWith("1 passed, 0 failed\n"));

    EXPECT_EQ(RunCommandLine({"scenario", pass, fail}), kExitFailed);
    EXPECT_THAT(out.str(), ::testing::EndsWith("2 passed, 1 failed\n"));
    EXPECT_THAT(out.str(), HasSubstr(fail + ":2: expected int developer = 0, got int 1\n"));

    EXPECT_EQ(RunCommandLine({"scenario", bad, pass}), kExitMalformed);
    EXPECT_THAT(out.str(), HasSubstr(bad + ":3: unknown command \"fly\""));
    EXPECT_THAT(out.str(), ::testing::EndsWith("1 passed, 0 failed\n"));

    // A file that would run for ever is malformed, not played.
    const std::string endless = WriteFile("endless.scn", "start\nframes 1 1e9\n");
    EXPECT_EQ(RunCommandLine({"scenario", endless}), kExitMalformed);
    EXPECT_THAT(out.str(), HasSubstr(endless + ":2: the frame length \"1e9\" is more than 1 s"));
    EXPECT_EQ(RunCommandLine({"scenario", "/dev/zero"}), kExitMalformed);
    EXPECT_THAT(out.str(), HasSubstr("/dev/zero: is larger than 64 MB"));

    EXPECT_EQ(RunCommandLine({"scenario", stop}), kExitFailed);
    EXPECT_EQ(RunCommandLine({"scenario", (Folder() / "missing.scn").string()}), kExitMalformed);
    EXPECT_THAT(out.str(), HasSubstr("missing.scn: cannot be read"));
    EXPECT_EQ(RunCommandLine({"scenario"}), kExitMalformed);
    EXPECT_EQ(RunCommandLine({"scenario", pass, "--seed", "-3"}), kExitMalformed);
    EXPECT_EQ(RunCommandLine({"scenario", pass, "--seed", "12x"}), kExitMalformed);
    EXPECT_EQ(RunCommandLine({"scenario", pass, "--seed", "12"}), kExitPassed);
    EXPECT_EQ(RunCommandLine({"scenario", pass, "--colour"}), kExitMalformed);
    EXPECT_EQ(RunCommandLine({"--help"}), kExitPassed);
}

// The first run writes the store and the second, with the same --save path, has to find it again.
TEST_F(ScenarioPlayerTest, SaveKeepsTheStoreInAFileFlushedByTheGameAndAtTheEnd) {
    const std::string save = (Folder() / "save.txt").string();
    const std::string first = WriteFile("first.scn", "set int Money 40\nstart\nkey up\n");
    // Both checks stand before start, so the values can only come from the file. Money was set by
    // the first scenario, while saved appears in neither text as something to set and so comes
    // from the game.
    const std::string second = WriteFile("second.scn", "expect int Money 40\nexpect int saved 1\nstart\n");
    EXPECT_EQ(RunCommandLine({"scenario", first, "--save", save}), kExitPassed) << out.str();
    EXPECT_TRUE(std::filesystem::exists(save));
    EXPECT_EQ(RunCommandLine({"scenario", second, "--save", save}), kExitPassed) << out.str();
    // Without --save nothing outlives the run.
    EXPECT_EQ(RunCommandLine({"scenario", first}), kExitPassed);
    // Money was set again by the run just before, without --save, and must be gone here.
    const std::string fresh = WriteFile("fresh.scn", "expect nothas Money\n");
    EXPECT_EQ(RunCommandLine({"scenario", fresh}), kExitPassed);

    // A save that cannot be written is reported, not passed over.
    const std::string nowhere = (Folder() / "no-such-folder" / "save.txt").string();
    // This scenario passes with a usable path; the folder missing from this one is all that turns
    // the result into a failure.
    EXPECT_EQ(RunCommandLine({"scenario", first, "--save", nowhere}), kExitFailed);
    EXPECT_THAT(out.str(), HasSubstr("the store could not be saved"));
}

} // namespace
