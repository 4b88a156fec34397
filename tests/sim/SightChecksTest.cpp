// The expectations of what the player sees, on the real game scene: a wrong value, a missing
// object or one without the part looked at fails with what the scene holds; the store's flushes are
// the game's own.
#include "ScenarioPlayer.h"

#include "engine/Log.h"
#include "scenes/GameScenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

using namespace sim;
using ::testing::HasSubstr;

namespace {

class SightChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    }

    FileOutcome Play(const std::string& lines) {
        ParseResult parsed = ParseScenario("set int tutoUI 10\nset int tuto 2\nstart\n" + lines, "t.scn");
        if (auto* error = std::get_if<ScenarioError>(&parsed)) {
            ADD_FAILURE() << error->Describe();
            return {};
        }
        out.str("");
        return PlayScenario(std::get<Scenario>(parsed), options, out);
    }

    PlayOptions options;
    std::ostringstream out;
};

struct WrongSight {
    const char* line;
    const char* message; // what the runner says, after "t.scn:4: "
};

TEST_F(SightChecksTest, WrongSightsFailWithWhatTheSceneHolds) {
    const WrongSight cases[] = {
        {"expect camera position 0 2.22 -9.8",
         "expected the camera's position 0 2.22 -9.8, got (0, 2.22, -9.9)"},
        {"expect camera position 0 2.22 -9.8 0.05", "within 0.05, got (0, 2.22, -9.9)"},
        {"expect camera rotation 4.9 0 0 0.001",
         "expected the camera's rotation 4.9 0 0 within 0.001, got (4.896, 0, 0)"},
        {"expect position World/FrontMan/Celebration 0 1.7 0", "got (0, 1.8000001, 0)"},
        {"expect position World/Nobody 0 0 0", "got no object at World/Nobody"},
        {"expect color Canvas/MenuButton/Shop 1 1 1 1", "got 0.37254903 0.15294118 0.8039216 0.8"},
        {"expect color World/FrontMan 1 1 1 1", "got an object without an image or a text"},
        {"expect animator World/FrontMan bool Buy true", "\"Buy\" of World/FrontMan true, got false"},
        {"expect animator World/FrontMan trigger Salto 1", "fired 1 times, got fired 0 times"},
        {"expect animator World/FrontMan state Dance", "in the state \"Dance\", got \"Idle\""},
        {"expect animator Canvas bool Buy false", "got an object without an animator"},
        {"expect particles World/FrontMan/Celebration playing", "playing, got stopped with 0 alive"},
        {"expect particles World/FrontMan stopped", "got an object without a particle system"},
        {"expect haptic heavy", "expected the last haptic pulse heavy, got no pulse"},
        {"expect sky night", "expected the sky's night look, got day (exposure 1.42)"},
        {"expect flushes 1", "expected 1 flushes of the store, got 0"},
        {"expect count Canvas/FloatingValues/FxUI 1",
         "expected 1 objects at Canvas/FloatingValues/FxUI, got 0"},
    };
    for (const WrongSight& c : cases) {
        const FileOutcome outcome = Play(std::string(c.line) + "\n");
        EXPECT_EQ(outcome.failed, 1) << c.line << "\n" << out.str();
        EXPECT_THAT(out.str(), HasSubstr(std::string("t.scn:4: ") + "expected")) << c.line;
        EXPECT_THAT(out.str(), HasSubstr(c.message)) << c.line;
    }
}

TEST_F(SightChecksTest, PulsesAreReadSinceTheLastCheckAndRepeatsCounted) {
    // Each tab press pulses a failure; a check with no frame after it sees the same pulses.
    const FileOutcome outcome = Play("press Canvas/MenuButton/Shop\n"
                                     "press Canvas/MenuButton/Achievements\n"
                                     "expect haptic medium\n"
                                     "expect haptic failure\n"
                                     "frames 1\n"
                                     "expect haptic none\n");
    EXPECT_EQ(outcome.passed, 2) << out.str();
    EXPECT_THAT(out.str(),
                HasSubstr("t.scn:6: expected the last haptic pulse medium, got the pulses failure x2"));
}

TEST_F(SightChecksTest, FlushesCountTheGamesOwnSavesSinceTheLastCheck) {
    // The developer key's level jump flushes the store once each time.
    const FileOutcome outcome =
        Play("key up\nexpect flushes 1\nexpect flushes 0\nkey up\nexpect flushes 1\n");
    EXPECT_EQ(outcome.passed, 3) << out.str();
}

TEST_F(SightChecksTest, DumpPositionsListsEveryObjectThePathNames) {
    Play("dump positions */Celebration\ndump positions Canvas/FloatingValues/FxUI\n");
    EXPECT_THAT(out.str(), HasSubstr("t.scn:4: positions of */Celebration (1)\n"
                                     "  World/FrontMan/Celebration (0, 1.8000001, 0) [active]\n"));
    EXPECT_THAT(out.str(), HasSubstr("t.scn:5: positions of Canvas/FloatingValues/FxUI (0)\n"));
}

} // namespace
