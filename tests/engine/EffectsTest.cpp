/*
 * Drives ParticleSystem and Animator by stepping a real engine and looking at their state between
 * frames. Each test builds its objects in an empty scene, sets the fields, starts the effect or
 * sets a parameter, and calls Run to let time pass. The counts checked follow from rate, duration
 * and frame length, so changing the default step in Run changes what the tests expect. The
 * generator is seeded for each test, which makes the random particles repeatable.
 */
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Random::InitState(7);
        engine.RegisterScene("Test", [](Scene&) { return true; });
        engine.LoadScene("Test");
    }
    // The default step of 1/8 s is exact in binary, so summed times carry no rounding error and
    // particle counts can be compared exactly.
    void Run(int frames, float dt = 0.125f) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(dt);
        }
    }
    Scene& scene() { return *engine.activeScene(); }
    Engine engine;
};

TEST_F(EffectsTest, ParticlesEmitWhilePlayingAndDieOutAfterStop) {
    GameObject& object = scene().CreateObject("Fx");
    object.transform().SetPosition({1, 2, 3});
    object.SetActive(false); // set up before it wakes
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.rate = 16;
    object.SetActive(true);
    ps.lifetime = 0.5f;
    ps.speed = 2;
    Run(3);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.particles().empty());

    ps.Play();
    Run(3); // 3 frames of 1/8 s at 16 a second
    EXPECT_TRUE(ps.isPlaying());
    // With a lifetime of 0.5 s, or four frames, none of the six has died yet after three.
    EXPECT_EQ(ps.particles().size(), 6u);
    for (const Particle& p : ps.particles()) {
        EXPECT_GT(p.position.y, 2.0f) << "particles leave along the object's up axis";
        EXPECT_GT(p.age, 0.0f);
    }

    ps.Stop();
    EXPECT_TRUE(ps.isPlaying()) << "live particles finish their lives";
    Run(1);
    EXPECT_LE(ps.particles().size(), 6u);
    // Six frames after Stop are 0.75 s, longer than the lifetime of even the youngest particle.
    Run(5);
    EXPECT_TRUE(ps.particles().empty());
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(EffectsTest, ANonLoopingRunEndsAfterItsDurationAndChildrenFollowTheParent) {
    GameObject& parent = scene().CreateObject("Fx");
    parent.SetActive(false);
    auto& ps = parent.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 0.25f;
    ps.rate = 12;
    ps.burst = 4;
    // Longer than the 1.25 s the test runs, so no particle dies and the count is the number
    // emitted.
    ps.lifetime = 10;
    auto& child = scene().CreateObject("Sparks", &parent).AddComponent<ParticleSystem>();
    child.playOnAwake = false;
    parent.SetActive(true);
    EXPECT_FALSE(ps.isPlaying());

    ps.Play();
    EXPECT_EQ(ps.particles().size(), 4u) << "the burst comes with Play";
    EXPECT_TRUE(child.isPlaying());
    Run(10);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_EQ(ps.particles().size(), 7u) << "4 at once, then 12 a second for 0.25 s";
    EXPECT_TRUE(ps.isPlaying());
    ps.Stop();
    // Only the parent was told to stop; Play and Stop both reach the systems on child objects.
    EXPECT_FALSE(child.isEmitting());
    ps.Clear();
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(EffectsTest, ABoxEmitterStartsParticlesAllOverItsBoxAndLoopingRestartsAStoppedOne) {
    GameObject& object = scene().CreateObject("Rain");
    object.transform().SetPosition({0, 6, 0});
    object.SetActive(false);
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 0.5f;
    ps.burst = 200;
    ps.speed = 0;
    ps.lifetime = 0.25f;
    ps.emitBox = {4, 0, 2};
    object.SetActive(true);
    ps.Play();
    float left = 0, right = 0;
    for (const Particle& p : ps.particles()) {
        // emitBox holds full widths around the object: 4 gives x from -2 to 2, and 2 gives z from
        // -1 to 1. Speed 0 leaves the particles where they started.
        EXPECT_LE(std::fabs(p.position.x), 2.0f);
        EXPECT_FLOAT_EQ(p.position.y, 6.0f);
        EXPECT_LE(std::fabs(p.position.z), 1.0f);
        left = std::min(left, p.position.x);
        right = std::max(right, p.position.x);
    }
    // With 200 particles spread evenly, some must land in the outer eighth on each side.
    EXPECT_LT(left, -1.5f);
    EXPECT_GT(right, 1.5f);

    // Eight frames are 1 s, past the 0.5 s of emission plus the 0.25 s the last particle could
    // live.
    Run(8);
    ASSERT_FALSE(ps.isPlaying());
    ps.SetLooping(true);
    EXPECT_TRUE(ps.isEmitting()) << "an effect looped again plays again";
    ps.SetLooping(false);
    Run(1, 0.1f);
    EXPECT_TRUE(ps.isEmitting()) << "looping off lets the running cycle finish";
    // 0.1 s plus four times 0.1 s makes up the full duration of 0.5 s.
    Run(4, 0.1f);
    EXPECT_FALSE(ps.isEmitting());
}

TEST_F(EffectsTest, SeededRunsEmitTheSameParticles) {
    auto positions = [&] {
        Random::InitState(99);
        GameObject& object = scene().CreateObject("Fx");
        auto& ps = object.AddComponent<ParticleSystem>();
        ps.rate = 30;
        Run(4);
        std::vector<Vector3> out;
        for (const Particle& p : ps.particles()) {
            out.push_back(p.position);
        }
        // The first system must go before the second run, or it would go on emitting and take
        // draws from the shared generator.
        Destroy(object);
        return out;
    };
    auto first = positions();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, positions());
}

TEST_F(EffectsTest, AnimatorFollowsTriggersBoolsAndEndsOfStates) {
    GameObject& object = scene().CreateObject("Player");
    auto& anim = object.AddComponent<Animator>();
    anim.AddState("Salto", 0.25f, false, "Idle");
    anim.AddState("HeadSpinning", 1, true);
    anim.AddState("Dance", 1, true);
    anim.AddTriggerTransition("Salto", "Salto");
    anim.AddBoolState("HeadSpinning", "HeadSpinning");
    EXPECT_EQ(anim.currentState(), "Idle");

    anim.SetTrigger("Salto");
    EXPECT_TRUE(anim.IsTriggerSet("Salto"));
    Run(1);
    EXPECT_EQ(anim.currentState(), "Salto");
    EXPECT_FALSE(anim.IsTriggerSet("Salto")) << "a transition uses its trigger up";
    // Three frames are 0.375 s, more than the state's 0.25 s, so it moves on to the "Idle" named
    // as its successor.
    Run(3);
    EXPECT_EQ(anim.currentState(), "Idle") << "a finished non-looping state moves on";

    anim.SetBool("HeadSpinning", true);
    Run(1);
    EXPECT_EQ(anim.currentState(), "HeadSpinning");
    // 2.5 s is well past the state's length of 1 s, so this also shows that a looping state does
    // not end by itself.
    Run(20);
    EXPECT_EQ(anim.currentState(), "HeadSpinning") << "held while the boolean is true";
    anim.SetBool("HeadSpinning", false);
    Run(1);
    EXPECT_EQ(anim.currentState(), "Idle");

    anim.SetTrigger("Unwired");
    anim.ResetTrigger("Unwired");
    EXPECT_FALSE(anim.IsTriggerSet("Unwired"));
    anim.Play("Dance");
    EXPECT_EQ(anim.currentState(), "Dance");
    EXPECT_EQ(anim.stateTime(), 0.0f);
    anim.Play("NoSuchState");
    // An unknown name leaves the current state alone and logs an error.
    EXPECT_EQ(anim.currentState(), "Dance");
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Error);
}

} // namespace
