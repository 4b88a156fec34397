// Frames of the real game scene: an idle frame, and a busy one (a hot streak, a bill thrown every
// frame, 200 floating texts and 100 tweens alive). Reports nanoseconds per frame.
#include "core/Clicker.h"
#include "core/LaunchOptions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "scenes/GameScenes.h"
#include "utility/Pellam.h"

#include <benchmark/benchmark.h>

namespace {

constexpr float kFrame = 1 / 60.0f;

// A started scene on a store that lets the player throw and never completes a step.
struct GameScene {
    engine::Engine engine;

    explicit GameScene(bool busy) {
        engine::Log::SetEcho(false);
        engine::Random::InitState(1);
        engine::Prefs::SetInt("firstInit", 1);
        engine::Prefs::SetInt("tutoUI", 10);
        engine::Prefs::SetInt("tuto", 2);
        engine::Prefs::SetInt("level", 2);
        engine::Prefs::SetFloat("moneyNeed", 1e30f);
        scenes::RegisterGameScenes(engine);
        engine.LoadScene(scenes::kGameScene);
        for (int i = 0; i < 120; ++i) {
            engine.Step(kFrame);
        }
        if (busy) {
            MakeBusy();
        }
    }

    void MakeBusy() {
        Clicker& clicker = *Clicker::Instance();
        for (int i = 0; i < 6; ++i) {
            clicker.SwipeBaby();
        }
        // Texts that outlive the thrown ones, so that 200 are alive with a bill a frame (120 live 2 s).
        for (int i = 0; i < 80; ++i) {
            engine::Instantiate(*clicker.FxUI, engine::Vector3{540, 1000, 0}, engine::Quaternion::Identity(),
                                &clicker.Canvas->transform());
        }
        engine::GameObject& canvas = *clicker.Canvas;
        for (int i = 0; i < 100; ++i) {
            PellamUtilities::Pellam::LocalPosition(canvas.child(static_cast<std::size_t>(i) % canvas.childCount()).transform(),
                                                   engine::Vector3{0, 0, 0}, 1e6f);
        }
        for (int i = 0; i < 120; ++i) {
            ThrowAndStep();
        }
    }

    void ThrowAndStep() {
        Clicker& clicker = *Clicker::Instance();
        clicker.timeSwap = clicker.maxTimeBtwSwipe; // keep the streak hot
        clicker.SpawnMoney({540, 1000, 0}, true, false);
        engine.Step(kFrame);
    }
};

void BM_IdleFrame(benchmark::State& state) {
    GameScene scene(false);
    for (auto _ : state) {
        scene.engine.Step(kFrame);
    }
    state.counters["ns/frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyFrame(benchmark::State& state) {
    GameScene scene(true);
    for (auto _ : state) {
        scene.ThrowAndStep();
    }
    state.counters["ns/frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
