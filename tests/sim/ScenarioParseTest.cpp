#include "Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

using namespace sim;
using namespace std::string_view_literals;

namespace {

// Parses text that is meant to be valid. A refusal is recorded as a test failure with the parser's
// message, and an empty Scenario comes back because a function that returns a value cannot use the
// ASSERT macros. Tests that index into commands therefore assert the count first, or a refusal
// would lead to reading past the end.
Scenario Parsed(std::string_view text) {
    ParseResult result = ParseScenario(text, "t.scn");
    if (auto* error = std::get_if<ScenarioError>(&result)) {
        ADD_FAILURE() << error->Describe();
        return {};
    }
    return std::get<Scenario>(result);
}

// One refused input. The text is a string_view, not a C string, so that a case can carry a NUL in
// its middle; the description may be only the beginning of the expected message.
struct MalformedCase {
    std::string_view text;
    const char* description; // "t.scn:LINE: " followed by this fragment
};

TEST(ScenarioParseTest, MalformedLinesNameTheFileTheLineAndWhatIsWrong) {
    const MalformedCase cases[] = {
        {"jump 3", "t.scn:1: unknown command \"jump\""},
        {"# fine\n\nstart\nframes x", "t.scn:4: the frame count \"x\" is not a whole number"},
        {"start\nframes 3 0.5 7", "t.scn:2: too many values"},
        {"start\nframes 12abc", "t.scn:2: the frame count \"12abc\" is not a whole number"},
        {"start\nframes -1", "t.scn:2: the frame count \"-1\" is negative"},
        {"start\nframes 10000001", "t.scn:2: the frame count \"10000001\" is more than 10000000"},
        {"start\nframes 1 1e9", "t.scn:2: the frame length \"1e9\" is more than 1 s"},
        {"start\nframes 1 1.001", "t.scn:2: the frame length \"1.001\" is more than 1 s"},
        {"start\nswipe 0 0 1 1 10000001", "t.scn:2: the number of held frames \"10000001\" is more than"},
        {"start\nwait 166667", "t.scn:2: the time \"166667\" is too long (more than 10000000 frames)"},
        {"set int Money 99999999999", "t.scn:1: the value \"99999999999\" does not fit a 32-bit integer"},
        {"set int Money 1.5", "t.scn:1: the value \"1.5\" is not a whole number"},
        {"set float Money 1e99", "t.scn:1: the value \"1e99\" is out of range"},
        {"set float Money nan", "t.scn:1: the value \"nan\" is not a number"},
        {"set float Money inf", "t.scn:1: the value \"inf\" is not a number"},
        {"set float Money 1.5f", "t.scn:1: the value \"1.5f\" is not a number"},
        {"set text Money 1", "t.scn:1: set takes int or float"},
        {"set int Money", "t.scn:1: too few values"},
        {"start\nset int Money 1", "t.scn:2: set after start"},
        {"tap 1 2", "t.scn:1: tap before start"},
        {"expect text A/B x", "t.scn:1: expect text before start"},
        {"dump tree", "t.scn:1: dump tree before start"},
        {"start\nstart", "t.scn:2: start is given twice"},
        {"start\nwait -2", "t.scn:2: the time \"-2\" is negative"},
        {"start\nwait 1e12", "t.scn:2: the time \"1e12\" is too long"},
        {"start\ntap 1", "t.scn:2: too few values: the form is tap X Y"},
        {"start\nswipe 0 0 10 10 0", "t.scn:2: a swipe is held for at least one frame"},
        {"start\nkey left", "t.scn:2: unknown key \"left\""},
        {"start\nresume", "t.scn:2: resume while the app is not in the background"},
        {"start\npause\npause", "t.scn:3: pause while the app is already in the background"},
        {"background 5", "t.scn:1: background before start"},
        {"start\nbackground", "t.scn:2: too few values: the form is background SECONDS"},
        {"start\nbackground -1", "t.scn:2: the time away \"-1\" is negative"},
        {"start\nbackground an-hour", "t.scn:2: the time away \"an-hour\" is not a number"},
        {"start\npause\nbackground 5", "t.scn:3: background while the app is already in the background"},
        {"expect int Money", "t.scn:1: too few values"},
        {"expect float Money 1 -0.5", "t.scn:1: the tolerance \"-0.5\" is negative"},
        {"expect weight Money 1", "t.scn:1: unknown expectation \"weight\""},
        {"start\nexpect active A maybe", "t.scn:2: expect active takes true or false"},
        {"start\nexpect text A \"unclosed", "t.scn:2: the quoted text has no closing quote"},
        {"start\nexpect text A \"a\"b", "t.scn:2: a quoted text must be followed by a blank"},
        {"start\nexpect text A \"a\" b", "t.scn:2: quote the whole text or none of it"},
        {"start\nexpect text A \"\\n\"", "t.scn:2: only \\\" and \\\\ may follow a backslash"},
        {"expect sound throw", "t.scn:1: expect sound before start"},
        {"start\nexpect sound", "t.scn:2: too few values: the form is expect sound NAME"},
        {"start\nexpect nosound throw coin", "t.scn:2: too many values: the form is expect nosound [NAME]"},
        {"start\nexpect sound \"\"", "t.scn:2: the sound's name is empty"},
        {"dump everything", "t.scn:1: dump takes keys, tree or positions"},
        {"start\r\nframes\r\n", "t.scn:2: too few values"},
        {"start\nfra\0mes 1"sv, "t.scn:2: the line holds a NUL character"},
        {"start game", "t.scn:1: the form is start [boot] [noframe]"},
        {"device online", "t.scn:1: too few values: the form is device NAME VALUE"},
        {"device online yes", "t.scn:1: device online takes true or false, not \"yes\""},
        {"device region mars", "t.scn:1: device region takes eea, outside, unknown, late or held"},
        {"device alert 2", "t.scn:1: device alert takes 0, 1 or none"},
        {"device battery low", "t.scn:1: unknown device setting \"battery\""},
        {"hold A 1", "t.scn:1: hold before start"},
        {"start\nhold A", "t.scn:2: too few values: the form is hold PATH SECONDS"},
        {"start\nhold A -1", "t.scn:2: the time \"-1\" is negative"},
        {"start\nexpect interactable A yes", "t.scn:2: expect interactable takes true or false"},
        {"start\nexpect fill A", "t.scn:2: too few values: the form is expect fill PATH VALUE [TOLERANCE]"},
        {"start\nexpect fill A half", "t.scn:2: the value \"half\" is not a number"},
        {"start\nexpect fill A 0.5 -1", "t.scn:2: the tolerance \"-1\" is negative"},
    };
    for (const MalformedCase& c : cases) {
        ParseResult result = ParseScenario(c.text, "t.scn");
        const auto* error = std::get_if<ScenarioError>(&result);
        if (!error) {
            ADD_FAILURE() << "accepted: " << c.text;
            continue;
        }
        EXPECT_EQ(error->Describe().rfind(c.description, 0), 0u)
            << "for " << c.text << "\n got: " << error->Describe();
    }
}

// Malformed lines with a result, for tables of cases.
void ExpectMalformed(std::initializer_list<MalformedCase> cases) {
    for (const MalformedCase& c : cases) {
        ParseResult result = ParseScenario(c.text, "t.scn");
        const auto* error = std::get_if<ScenarioError>(&result);
        if (!error) {
            ADD_FAILURE() << "accepted: " << c.text;
            continue;
        }
        EXPECT_EQ(error->Describe().rfind(c.description, 0), 0u)
            << "for " << c.text << "\n got: " << error->Describe();
    }
}

TEST(ScenarioParseTest, MalformedSightExpectationsNameTheLineAndWhatIsWrong) {
    ExpectMalformed({
        {"expect camera position 0 0 0", "t.scn:1: expect camera before start"},
        {"start\nexpect camera position 0 0",
         "t.scn:2: too few values: the form is expect camera position|rotation"},
        {"start\nexpect camera pose 0 0 0", "t.scn:2: expect camera takes position, rotation, not \"pose\""},
        {"start\nexpect camera rotation 0 x 0", "t.scn:2: the y value \"x\" is not a number"},
        {"start\nexpect camera rotation 0 0 0 -1", "t.scn:2: the tolerance \"-1\" is negative"},
        {"start\nexpect camera rotation 0 0 0 1 2", "t.scn:2: too many values"},
        {"start\nexpect position A 1 2", "t.scn:2: too few values: the form is expect position PATH X Y Z"},
        {"start\nexpect position \"\" 1 2 3", "t.scn:2: the scene path is empty"},
        {"start\nexpect color A 1 1 1", "t.scn:2: too few values: the form is expect color PATH R G B A"},
        {"start\nexpect color A 1 1 1.5 1", "t.scn:2: the blue channel \"1.5\" is not between 0 and 1"},
        {"start\nexpect color A 1 1 1 -0.1", "t.scn:2: the alpha channel \"-0.1\" is not between 0 and 1"},
        {"start\nexpect color A red 1 1 1", "t.scn:2: the red channel \"red\" is not a number"},
        {"start\nexpect animator A",
         "t.scn:2: too few values: the form is expect animator PATH bool|trigger|state"},
        {"start\nexpect animator A float Speed 1",
         "t.scn:2: expect animator PATH takes bool, trigger, state"},
        {"start\nexpect animator A bool Buy",
         "t.scn:2: too few values: the form is expect animator PATH bool NAME"},
        {"start\nexpect animator A bool Buy yes",
         "t.scn:2: expect animator PATH bool NAME takes true or false"},
        {"start\nexpect animator A trigger Salto -1",
         "t.scn:2: the number of times fired \"-1\" is negative"},
        {"start\nexpect animator A trigger Salto once", "t.scn:2: the number of times fired \"once\" is not"},
        {"start\nexpect animator A state Idle Run",
         "t.scn:2: too many values: the form is expect animator PATH state"},
        {"start\nexpect animator A state \"\"", "t.scn:2: the animator's state name is empty"},
        {"expect haptic heavy", "t.scn:1: expect haptic before start"},
        {"start\nexpect haptic", "t.scn:2: too few values: the form is expect haptic heavy|medium"},
        {"start\nexpect haptic light",
         "t.scn:2: expect haptic takes heavy, medium, success, warning, failure, "
         "none, not \"light\""},
        {"start\nexpect particles A",
         "t.scn:2: too few values: the form is expect particles PATH playing|stopped"},
        {"start\nexpect particles A running", "t.scn:2: expect particles takes playing, stopped, not"},
        {"start\nexpect particles A playing many", "t.scn:2: the number of particles alive \"many\" is not"},
        {"start\nexpect particles A playing 1 2", "t.scn:2: too many values"},
        {"start\nexpect sky dusk", "t.scn:2: expect sky takes day, night, not \"dusk\""},
        {"expect sky day", "t.scn:1: expect sky before start"},
        {"start\nexpect flushes", "t.scn:2: too few values: the form is expect flushes N"},
        {"start\nexpect flushes -2", "t.scn:2: the number of flushes \"-2\" is negative"},
        {"start\nexpect flushes 99999999999", "t.scn:2: the number of flushes \"99999999999\" does not fit"},
        {"start\nexpect count A", "t.scn:2: too few values: the form is expect count PATH N"},
        {"start\nexpect count A 1.5", "t.scn:2: the number of objects \"1.5\" is not a whole number"},
        {"dump positions A", "t.scn:1: dump positions before start"},
        {"start\ndump positions", "t.scn:2: too few values: the form is dump positions PATH"},
        {"start\ndump keys now", "t.scn:2: too many values: the form is dump keys"},
        {"start\ndump everything", "t.scn:2: dump takes keys, tree or positions"},
    });
}

TEST(ScenarioParseTest, MalformedStepsAndTouchesNameTheLineAndWhatIsWrong) {
    ExpectMalformed({
        {"step 0.016", "t.scn:1: step before start"},
        {"start\nstep", "t.scn:2: too few values: the form is step SECONDS"},
        {"start\nstep -0.01", "t.scn:2: the frame length \"-0.01\" is negative"},
        {"start\nstep 2", "t.scn:2: the frame length \"2\" is more than 1 s"},
        {"touch 1 2 0.016 1 2 0.016", "t.scn:1: touch before start"},
        {"start\ntouch 1 2 0.016",
         "t.scn:2: a touch is two or more steps of three values each, not 3 values"},
        {"start\ntouch 1 2 0.016 3 4", "t.scn:2: a touch is two or more steps of three values each, not 5"},
        {"start\ntouch 1 2 0.016 3 y 0.016", "t.scn:2: the y position \"y\" is not a number"},
        {"start\ntouch 1 2 0.016 3 4 5", "t.scn:2: the frame length \"5\" is more than 1 s"},
    });
}

// A recording edited by hand, cut short or made by a newer version of the game.
TEST(ScenarioParseTest, BadRecordingsNameTheLineAndWhatIsWrong) {
    ExpectMalformed({
        {"version 2\nend",
         "t.scn:1: the recording was made by a newer version of the game (recording version 2; "
         "this runner replays versions 1 to 1)"},
        {"version 0\nend", "t.scn:1: there is no recording version \"0\""},
        {"seed 1\nversion 1\nend", "t.scn:2: version comes first"},
        {"version 1\nseed 1\nstart boot noframe\nstep 0.016\nstep 0.01",
         "t.scn:5: the recording is cut short"},
        {"version 1\n# only a comment", "t.scn:1: the recording is cut short"},
        {"version 1\nend\nstep 0.016", "t.scn:3: a command after end"},
        {"version 1\nset float money 1.5\nstart boot noframe\nstep 0.0166\"\nend",
         "t.scn:4: the frame length \"0.0166\"\" is not a number"},
        {"seed -1", "t.scn:1: the seed \"-1\" is not a whole number"},
        {"start\nseed 4", "t.scn:2: seed after start"},
        {"start\ndeveloper maybe", "t.scn:2: developer after start"},
        {"developer maybe", "t.scn:1: developer takes true or false"},
        {"window 540", "t.scn:1: too few values: the form is window WIDTH HEIGHT"},
        {"window 0 960", "t.scn:1: the window 0 960 is not 0 0 or two sizes from 1 to 16384"},
        {"window 540 99999", "t.scn:1: the window 540 99999 is not 0 0"},
        {"down 1 2", "t.scn:1: down before start"},
        {"start\nmove 1", "t.scn:2: too few values: the form is move X Y"},
        {"start\nup 1 y", "t.scn:2: the y position \"y\" is not a number"},
        {"start\nkeydown tab", "t.scn:2: unknown key \"tab\""},
        {"start\nsteps", "t.scn:2: too few values: the form is steps SECONDS[*N]"},
        {"start\nsteps 0.016 0.016*0", "t.scn:2: the number of frames in \"0.016*0\" is less than 1"},
        {"start\nsteps 0.016*x", "t.scn:2: the number of frames \"x\" is not a whole number"},
        {"start\nsteps 2*3", "t.scn:2: the frame length \"2\" is more than 1 s"},
        {"start\nsteps 0.5*9000000 0.5*1000001", "t.scn:2: steps of more than 10000000 frames"},
        {"start\nanswer http ok", "t.scn:2: too few values: the form is answer http ok|error TEXT"},
        {"start\nanswer mail ok \"a\"", "t.scn:2: answer takes http, clipboard, file, region, not \"mail\""},
        {"start\nanswer http maybe \"a\"", "t.scn:2: answer http takes ok, error, not \"maybe\""},
        {"start\nanswer http ok plain", "t.scn:2: the text \"plain\" is neither quoted nor hex:"},
        {"start\nanswer http ok hex:4", "t.scn:2: the text \"hex:4\" is neither quoted nor hex:"},
        {"start\nanswer http ok hex:4g", "t.scn:2: the text \"hex:4g\" holds \"4g\", which is no hex byte"},
        {"start\nanswer region mars", "t.scn:2: answer region takes eea, outside, unknown, not \"mars\""},
        {"start\nquit\nstep 0.016", "t.scn:3: step after quit: the app is closed"},
        {"start\nquit\nexpect text A b", "t.scn:3: expect text after quit"},
        {"quit", "t.scn:1: quit before start"},
        {"start boot twice", "t.scn:1: the form is start [boot] [noframe]"},
        {"device clock -1", "t.scn:1: device clock takes the clock's seconds from 0 up, not \"-1\""},
        {"device clock soon", "t.scn:1: device clock takes the clock's seconds"},
        {"device runtime maybe", "t.scn:1: device runtime takes ready or waiting"},
        {"device notifications yes", "t.scn:1: device notifications takes granted or denied"},
        {"restorepoint timed", "t.scn:1: too few values: the form is restorepoint NAME TEXT"},
        {"game 12ab", "t.scn:1: the game data's fingerprint \"12ab\" is not 16 hex digits"},
        {"start\ngame 0123456789abcdef", "t.scn:2: game after start"},
        {"restorepoint \"\" \"x\"", "t.scn:1: the restore point's name is empty"},
        {"start\nrestorepoint timed \"x\"", "t.scn:2: restorepoint after start"},
    });
}

TEST(ScenarioParseTest, RecordedLinesKeepWhatTheyHold) {
    const Scenario s = Parsed("version 1\n"
                              "seed 18446744073709551615\n"
                              "start boot noframe\n"
                              "down 540.5 1150.25\n"
                              "keydown f1\n"
                              "steps 0.016666668*3 0.02\n"
                              "answer http ok hex:410a42\n"
                              "answer clipboard error \"no \\\"text\\\"\"\n"
                              "quit\n"
                              "expect int level 4\n"
                              "end\n");
    ASSERT_EQ(s.commands.size(), 11u);
    EXPECT_EQ(s.commands[1].seed, 18446744073709551615u);
    EXPECT_EQ(s.commands[2].subject, "boot");
    EXPECT_TRUE(s.commands[2].active) << "noframe";
    EXPECT_EQ(s.commands[3].from.x, 540.5f);
    EXPECT_EQ(s.commands[4].key, engine::Key::F1);
    ASSERT_EQ(s.commands[5].runs.size(), 2u);
    EXPECT_EQ(s.commands[5].runs[0].count, 3);
    EXPECT_EQ(s.commands[5].runs[0].seconds, 0.016666668f);
    EXPECT_EQ(s.commands[5].runs[1].count, 1);
    EXPECT_EQ(s.commands[6].written, "A\nB");
    EXPECT_EQ(s.commands[7].name, "error");
    EXPECT_EQ(s.commands[7].written, "no \"text\"");
    EXPECT_EQ(s.commands[8].op, Op::Quit);
}

TEST(ScenarioParseTest, SightExpectationsKeepWhatTheLineSays) {
    const Scenario s = Parsed("start\n"
                              "expect camera rotation 4.896 0 -0.5 0.01\n"
                              "expect color */Fill 1 0.5 0 0.8\n"
                              "expect animator World/Man trigger Salto 2\n"
                              "expect particles A/Fx stopped\n"
                              "expect haptic none\n"
                              "dump positions */Bill\n");
    ASSERT_EQ(s.commands.size(), 7u);
    const Command& camera = s.commands[1];
    EXPECT_EQ(camera.op, Op::ExpectCameraRotation);
    EXPECT_EQ(camera.point.z, -0.5f);
    EXPECT_EQ(camera.tolerance, 0.01f);
    EXPECT_EQ(camera.written, "4.896 0 -0.5");
    const Command& color = s.commands[2];
    EXPECT_EQ(color.color, (engine::Color{1, 0.5f, 0, 0.8f}));
    EXPECT_FALSE(color.tolerance);
    const Command& trigger = s.commands[3];
    EXPECT_EQ(trigger.op, Op::ExpectAnimatorTrigger);
    EXPECT_EQ(trigger.name, "Salto");
    EXPECT_EQ(trigger.count, 2);
    EXPECT_FALSE(s.commands[4].active);
    EXPECT_FALSE(s.commands[4].count);
    EXPECT_EQ(s.commands[5].name, "none");
    EXPECT_EQ(s.commands[6].op, Op::DumpPositions);
    EXPECT_EQ(s.commands[6].subject, "*/Bill");
}

// One valid scenario that uses most forms of the language. Its 16 lines give 14 commands, because
// the comment line and the line of blanks produce none.
TEST(ScenarioParseTest, CommentsBlanksQuotesAndValues) {
    Scenario s = Parsed("# a whole comment line\n"
                        "   \n"
                        "set int Money 12 # a trailing comment\n"
                        "set float Rate -0.25\n"
                        "start\n"
                        "frames 3 0.5\n"
                        "tap 540 960.5\n"
                        "swipe 0 0 100 -50 4\n"
                        "key right\n"
                        "press \"Canvas/Big Button\"\n"
                        "expect text Canvas/Level   LEVEL  2  \n"
                        "expect text Canvas/Rank \"  #1 \\\"best\\\" \"\n"
                        "expect text Canvas/Tag Rank#1\n"
                        "expect float Rate -0.25 0.001\n"
                        "expect active Canvas/Panel false\n"
                        "expect log clicked the button\n");
    ASSERT_EQ(s.commands.size(), 14u);
    EXPECT_EQ(s.commands[0].op, Op::SetInt);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[0].subject, "Money");
    EXPECT_EQ(s.commands[0].intValue, 12);
    EXPECT_EQ(s.commands[1].floatValue, -0.25f);
    EXPECT_EQ(s.commands[3].frames, 3);
    EXPECT_EQ(s.commands[3].frameSeconds, 0.5f);
    EXPECT_EQ(s.commands[4].from, (engine::Vector2{540, 960.5f}));
    EXPECT_EQ(s.commands[5].to, (engine::Vector2{100, -50}));
    EXPECT_EQ(s.commands[5].frames, 4);
    EXPECT_EQ(s.commands[6].key, engine::Key::Right);
    EXPECT_EQ(s.commands[7].subject, "Canvas/Big Button");
    EXPECT_EQ(s.commands[8].written, "LEVEL  2"); // the rest of the line as written, trimmed
    // Quotes keep the outer blanks and the # as text, and each escaped quote loses its backslash.
    EXPECT_EQ(s.commands[9].written, "  #1 \"best\" ");
    // A # inside a word is part of it; the one in the set int line, after a blank, begins a
    // comment.
    EXPECT_EQ(s.commands[10].written, "Rank#1");
    EXPECT_EQ(s.commands[11].tolerance, 0.001f);
    EXPECT_FALSE(s.commands[12].active);
    EXPECT_EQ(s.commands[13].subject, "clicked the button");
}

// Device settings are taken on both sides of start, unlike set, which is refused after it. The
// value lands in written exactly as text, without the quotes.
TEST(ScenarioParseTest, DeviceSettingsStandBeforeOrAfterStart) {
    Scenario s = Parsed("device time \"12-31-2024/23:00:00\"\ndevice region eea\nstart boot\n"
                        "device online false\ndevice time error\n");
    ASSERT_EQ(s.commands.size(), 5u);
    EXPECT_EQ(s.commands[0].op, Op::Device);
    EXPECT_EQ(s.commands[0].subject, "time");
    EXPECT_EQ(s.commands[0].written, "12-31-2024/23:00:00");
    EXPECT_EQ(s.commands[2].op, Op::Start);
    EXPECT_EQ(s.commands[2].subject, "boot");
    EXPECT_EQ(s.commands[3].written, "false");
    EXPECT_EQ(Parsed("start\n").commands[0].subject, "") << "start alone skips the boot scene";
}

// A frame lasts 1/60 s, so the count is the seconds times 60, rounded to the nearest: 0.01 gives
// 0.6 and so 1 frame, 0.008 gives 0.48 and so none. A wait of 0 frames is valid.
TEST(ScenarioParseTest, WaitRunsTheNearestWholeNumberOfFrames) {
    const std::pair<const char*, int> cases[] = {
        {"1", 60}, {"0.5", 30}, {"0.1", 6}, {"0.01", 1}, {"0.008", 0}, {"3600", 216000}, {"0", 0},
    };
    for (const auto& [seconds, frames] : cases) {
        Scenario s = Parsed(std::string("start\nwait ") + seconds);
        ASSERT_EQ(s.commands.size(), 2u);
        EXPECT_EQ(s.commands[1].frames, frames) << "wait " << seconds;
    }
}

// The counterpart of the rows just beyond each limit. 166666 s is the longest whole number of
// seconds allowed: times 60 it makes 9999960 frames, and one second more would pass 10000000.
TEST(ScenarioParseTest, TheLimitsThemselvesAreAccepted) {
    Scenario s = Parsed("start\nframes 10000000 1\nwait 166666\nswipe 0 0 1 1 10000000\n");
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[1].frames, 10000000);
    EXPECT_EQ(s.commands[1].frameSeconds, 1.0f);
    EXPECT_EQ(s.commands[2].frames, 9999960);
    EXPECT_EQ(s.commands[3].frames, 10000000);
}

TEST(ScenarioParseTest, FilesAreReadUpToTheCapWhateverTheirKind) {
    // A device without a size or an end.
    ParseResult endless = LoadScenario("/dev/zero");
    const auto* error = std::get_if<ScenarioError>(&endless);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->Describe(), "/dev/zero: is larger than 64 MB");

    // A pipe, as `tollivar-sim scenario <(make-scenario)` gives, is still read to its end.
    char folder[] = "/tmp/tollivar-scenario-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    const std::filesystem::path fifo = std::filesystem::path(folder) / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(fifo) << "start\nframes 2\n"; });
    ParseResult piped = LoadScenario(fifo);
    writer.join();
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::holds_alternative<Scenario>(piped)) << std::get<ScenarioError>(piped).Describe();
    EXPECT_EQ(std::get<Scenario>(piped).commands.size(), 2u);
}

TEST(ScenarioParseTest, HoldsAndWidgetExpectations) {
    Scenario s = Parsed("start\n"
                        "hold */Row/Buy 0.55\n"
                        "expect interactable */Row/Buy true\n"
                        "expect fill Canvas/Bar 0.04 0.001\n"
                        "expect fill Canvas/Bar 1\n");
    ASSERT_EQ(s.commands.size(), 5u);
    EXPECT_EQ(s.commands[1].op, Op::Hold);
    EXPECT_EQ(s.commands[1].subject, "*/Row/Buy");
    // 0.55 s times 60 is 33 frames, the same conversion as for wait.
    EXPECT_EQ(s.commands[1].frames, 33);
    EXPECT_EQ(s.commands[2].op, Op::ExpectInteractable);
    EXPECT_TRUE(s.commands[2].active);
    EXPECT_EQ(s.commands[3].op, Op::ExpectFill);
    EXPECT_EQ(s.commands[3].floatValue, 0.04f);
    EXPECT_EQ(s.commands[3].tolerance, 0.001f);
    // Without a third value the tolerance stays unset, which tells an exact comparison from one
    // with a margin.
    EXPECT_FALSE(s.commands[4].tolerance);
}

// The store's keys and the log can be looked at before any scene exists, so a file without start
// is valid as long as it asks for nothing else.
TEST(ScenarioParseTest, KeyExpectationsAndKeyDumpsNeedNoScene) {
    Scenario s = Parsed("expect nothas Money\nexpect has Money\ndump keys\nexpect log store\n");
    EXPECT_EQ(s.commands.size(), 4u);
}

} // namespace
