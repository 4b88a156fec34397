// Calm frames (reduced motion) only change the drawing: the core scenarios, played with every frame
// drawn by the desktop's painter, end with the same saved keys with the device asking for calm as
// without, and the calm frames were drawn while the camera shook.
#include "ScenarioPlayer.h"
#include "platform/desktop/SdlPainter.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Prefs.h"
#include "engine/ReducedMotion.h"
#include "render/SceneRenderer.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A small picture: what counts is that the drawing runs over every frame, not its detail.
constexpr int kWidth = 108, kHeight = 192;

struct Played {
    std::map<std::string, std::string> keys; // as the save writes them
    int framesDrawn = 0;
    int calmShakes = 0; // frames drawn calm while a shake swung the camera
    std::string log;
    bool passed = false;
};

std::string Read(const std::string& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Played Play(const std::string& name, bool calm) {
    Played played;
    const std::string file = std::string(CORE_SCENARIOS) + "/" + name + ".scn";
    // The device's wish comes before everything the file says, as a device's setting would.
    const std::string text = (calm ? "device reducemotion on\n" : "") + Read(file);
    sim::ParseResult parsed = sim::ParseScenario(text, file);
    if (auto* error = std::get_if<sim::ScenarioError>(&parsed)) {
        played.log = error->Describe();
        return played;
    }
    auto painter = render::SdlPainter::CreateOffscreen(kWidth, kHeight);
    render::SceneRenderer renderer;
    sim::PlayOptions options;
    options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    options.eachFrame = [&](engine::Engine& engine) {
        // Every other frame is enough to draw through every moment that lasts (a shake lasts 30).
        if (engine.clock().frameCount % 2 != 0) {
            return;
        }
        painter->BeginFrame();
        renderer.Draw(engine, *painter, kWidth, kHeight);
        painter->EndFrame();
        ++played.framesDrawn;
        const engine::Camera* camera = engine::Camera::main();
        if (engine::ReducedMotion::On() && camera && camera->swingRest) {
            ++played.calmShakes;
        }
    };
    options.atEnd = [&](engine::Engine&) {
        for (const engine::PreferenceEntry& e : engine::Prefs::Store().Entries()) {
            played.keys[e.key] = std::string(e.KindName()) + " " + e.ValueText();
        }
    };
    std::ostringstream out;
    const sim::FileOutcome outcome = sim::PlayScenario(std::get<sim::Scenario>(parsed), options, out);
    played.log = out.str();
    played.passed = outcome.failed == 0 && !outcome.stopped;
    return played;
}

class CalmFrames : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { engine::Log::SetEcho(false); }
    static void TearDownTestSuite() { engine::Log::SetEcho(true); }
};

TEST_P(CalmFrames, LeaveEverySavedKeyAsTheMovingOnesDo) {
    const Played moving = Play(GetParam(), false);
    const Played calm = Play(GetParam(), true);
    ASSERT_TRUE(moving.passed) << moving.log;
    ASSERT_TRUE(calm.passed) << calm.log;
    EXPECT_GT(calm.framesDrawn, 0);
    EXPECT_EQ(calm.framesDrawn, moving.framesDrawn);
    for (const auto& [key, value] : moving.keys) {
        EXPECT_EQ(calm.keys.count(key) ? calm.keys.at(key) : "absent", value) << key;
    }
    for (const auto& [key, value] : calm.keys) {
        EXPECT_TRUE(moving.keys.count(key)) << key << " only with calm frames";
    }
}

// The scenarios that shake the camera (a hot streak, the money rain, steps passed) drew calm
// frames through their shakes.
TEST(CalmFramesShake, AreDrawnWhileTheCameraShakes) {
    engine::Log::SetEcho(false);
    const Played calm = Play("hot_streak", true);
    engine::Log::SetEcho(true);
    ASSERT_TRUE(calm.passed) << calm.log;
    EXPECT_GT(calm.calmShakes, 5);
}

// In the middle of a hot streak's shake, a calm frame is the frame of the camera at rest: the same
// picture as one drawn calm with the camera turned back to its rest pose, where the moving frame
// differs from it.
TEST(CalmFramesShake, ShowTheCameraAtItsRestPose) {
    engine::Log::SetEcho(false);
    const std::string file = std::string(CORE_SCENARIOS) + "/hot_streak.scn";
    sim::ParseResult parsed = sim::ParseScenario(Read(file), file);
    ASSERT_TRUE(std::holds_alternative<sim::Scenario>(parsed));
    auto painter = render::SdlPainter::CreateOffscreen(270, 480);
    render::SceneRenderer renderer;
    auto draw = [&](engine::Engine& engine, bool calm) {
        engine::ReducedMotion::Set(calm);
        painter->BeginFrame();
        renderer.Draw(engine, *painter, 270, 480);
        painter->EndFrame();
        return painter->ReadPixels().rgba;
    };
    std::vector<std::uint8_t> calm, moving, atRest;
    sim::PlayOptions options;
    options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    // The first frame on which a shake has swung the camera a tenth of a degree off its rest.
    options.eachFrame = [&](engine::Engine& engine) {
        engine::Camera* camera = engine::Camera::main();
        if (!calm.empty() || !camera || !camera->swingRest) {
            return;
        }
        const engine::Quaternion turned = camera->transform().localRotation();
        if (engine::Quaternion::Angle(turned, *camera->swingRest) < 0.1f) {
            return;
        }
        // Twice each, so that what the drawing keeps from frame to frame is the same for both.
        draw(engine, true);
        calm = draw(engine, true);
        moving = draw(engine, false);
        camera->transform().SetLocalRotation(*camera->swingRest);
        draw(engine, true);
        atRest = draw(engine, true);
        camera->transform().SetLocalRotation(turned);
        engine::ReducedMotion::Set(false);
    };
    std::ostringstream out;
    sim::PlayScenario(std::get<sim::Scenario>(parsed), options, out);
    engine::Log::SetEcho(true);
    ASSERT_FALSE(calm.empty()) << "the camera never swung\n" << out.str();
    EXPECT_EQ(calm, atRest);
    EXPECT_NE(moving, atRest);
}

INSTANTIATE_TEST_SUITE_P(Core, CalmFrames,
                         ::testing::Values("throwing", "hot_streak", "boosters_money_rain",
                                           "boosters_boss_battle", "boss_lost", "step_excess", "class_up",
                                           "shop_booster_chest", "achievements"),
                         [](const ::testing::TestParamInfo<const char*>& shown) {
                             return std::string(shown.param);
                         });

} // namespace
