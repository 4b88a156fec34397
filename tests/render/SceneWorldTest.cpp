#include "SlotPainter.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "render/SceneRenderer.h"

#include <gtest/gtest.h>

namespace {

using render::test::SlotPainter;

// A camera and one puff of smoke in front of it, aged step by step.
class SceneWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine.RegisterScene("Puff", [this](engine::Scene& scene) {
            engine::GameObject& eye = scene.CreateObject("Main Camera");
            eye.SetTag("MainCamera");
            eye.AddComponent<engine::Camera>();
            engine::GameObject& smoke = scene.CreateObject("Smoke");
            smoke.transform().SetPosition({0, 0, 10});
            puff = &smoke.AddComponent<engine::ParticleSystem>();
            puff->loop = false;
            puff->rate = 0;
            puff->burst = 1;
            puff->speed = 0;
            puff->lifetime = 1;
            puff->startColor = engine::Color(0.9f, 0.9f, 0.9f, 1);
            return true;
        });
        ASSERT_TRUE(engine.LoadScene("Puff"));
        engine.Step(0.001f);
        ASSERT_EQ(puff->particles().size(), 1u);
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Steps on until the puff has lived this share of its life.
    void AgeTo(float share) {
        while (!puff->particles().empty() && puff->particles()[0].age < share * puff->particles()[0].lifetime)
            engine.Step(0.002f);
        ASSERT_FALSE(puff->particles().empty());
    }
    // The shapes a frame fills on a backend that fills puffs as plain discs.
    int Fills() {
        SlotPainter painter({.exact = true, .plain = true});
        painter.BeginFrame();
        renderer.Draw(*engine.activeScene(), painter, 1080, 1920);
        painter.EndFrame();
        return painter.fills;
    }

    engine::Engine engine;
    engine::ParticleSystem* puff = nullptr;
    render::SceneRenderer renderer;
};

// Fading out, a puff is drawn while it shows and left out once it shows at under 1/64 at its
// strongest (its disc's 0.615 opacity times its fade of 1 - life).
TEST_F(SceneWorldTest, APuffThatNoLongerShowsIsLeftOut) {
    AgeTo(0.5f);
    const int withPuff = Fills();
    AgeTo(0.96f);
    EXPECT_EQ(Fills(), withPuff) << "at 0.96 of its life a puff still shows at 1/40";
    AgeTo(0.98f);
    const int faded = Fills();
    puff->Clear();
    EXPECT_EQ(faded, Fills()) << "at 0.98 of its life a puff shows at under 1/64";
    EXPECT_GT(withPuff, faded);
}

} // namespace
