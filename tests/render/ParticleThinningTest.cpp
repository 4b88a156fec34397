#include "render/ParticleThinning.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One particle system in a running scene, set up by each case.
class ParticleThinningTest : public ::testing::Test {
protected:
    engine::ParticleSystem& System(int burst, float rate, bool loop) {
        engine.RegisterScene("Test", [&](engine::Scene& scene) {
            auto& p = scene.CreateObject("Burst").AddComponent<engine::ParticleSystem>();
            p.burst = burst;
            p.rate = rate;
            p.loop = loop;
            p.duration = 0.2f;
            p.lifetime = 1;
            system = &p;
            return true;
        });
        EXPECT_TRUE(engine.LoadScene("Test"));
        return *system;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1 / 60.0f);
    }
    std::set<std::uint32_t> Shown(const engine::ParticleSystem& p) {
        const int stride = thinning.Stride(p);
        std::set<std::uint32_t> shown;
        for (const engine::Particle& q : p.particles())
            if (render::ParticleThinning::Shown(q, stride))
                shown.insert(q.serial);
        return shown;
    }

    engine::Engine engine;
    engine::ParticleSystem* system = nullptr;
    render::ParticleThinning thinning;
};

TEST_F(ParticleThinningTest, ABigBurstIsDrawnAQuarterOfItAndTheSameParticlesUntilTheyDie) {
    engine::ParticleSystem& p = System(40, 0, false);
    Frames(2);
    ASSERT_EQ(p.particles().size(), 40u);
    const std::set<std::uint32_t> first = Shown(p);
    EXPECT_EQ(first.size(), 10u);
    Frames(20);
    EXPECT_EQ(Shown(p), first);
}

TEST_F(ParticleThinningTest, ASmallBurstIsDrawnWholeAndAnEmptySystemStartsAfresh) {
    engine::ParticleSystem& p = System(6, 0, false);
    Frames(2);
    EXPECT_EQ(Shown(p).size(), 6u);
    // Played again and again, its bursts pile up: fewer are drawn, never other ones.
    std::set<std::uint32_t> shown;
    for (int i = 0; i < 5; ++i) {
        p.Play();
        Frames(2);
    }
    shown = Shown(p);
    EXPECT_LE(shown.size(), 12u);
    Frames(2);
    for (std::uint32_t serial : Shown(p))
        EXPECT_TRUE(shown.count(serial)) << serial;
    // Once every particle is gone, a new burst is small again.
    Frames(120);
    EXPECT_TRUE(p.particles().empty());
    EXPECT_EQ(Shown(p).size(), 0u);
    p.Play();
    Frames(2);
    EXPECT_EQ(Shown(p).size(), 6u);
}

TEST_F(ParticleThinningTest, ASteadyStreamIsThinnedFromItsFirstParticle) {
    // 60 a second for a second's life: about 60 alive once it runs, so one in eight from the start.
    engine::ParticleSystem& p = System(0, 60, true);
    Frames(3);
    const int early = thinning.Stride(p);
    Frames(90);
    EXPECT_EQ(thinning.Stride(p), early);
    EXPECT_EQ(early, 8);
    EXPECT_LE(Shown(p).size(), 12u);
}

} // namespace
