// Frames of the real game scene: an idle frame, a busy one (a hot streak, a bill thrown every
// frame, 200 floating texts and 100 tweens alive), and the busy one with the boosters on top (money
// rain at 60 throws a second, the bills gun held, the multiplicator). Reports nanoseconds per frame.
// The idle and busy frames are also played as the page plays them with its layer of buttons for the
// keyboard and screen readers (engine::AccessBridge around each step, walking the canvases every
// tenth frame), and one walk alone is timed with the upgrades menu open, where most buttons are.
#include "core/Clicker.h"
#include "core/LaunchOptions.h"
#include "economy/BonusManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/ui/AccessBridge.h"
#include "scenes/GameScenes.h"
#include "ui/UIManager.h"
#include "utility/Pellam.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

constexpr float kFrame = 1 / 60.0f;

// A started scene on a store that lets the player throw and never completes a step.
struct GameScene {
    enum class Load { Idle, Busy, Boosters };

    engine::Engine engine;

    explicit GameScene(Load load) {
        engine::Log::SetEcho(false);
        engine::Random::InitState(1);
        engine::Prefs::SetInt("firstInit", 1);
        engine::Prefs::SetInt("tutoUI", 10);
        engine::Prefs::SetInt("tuto", 2);
        engine::Prefs::SetInt("level", 2);
        engine::Prefs::SetFloat("moneyNeed", 1e30f);
        if (load == Load::Boosters) {
            SeedBoosters();
        }
        scenes::RegisterGameScenes(engine);
        engine.LoadScene(scenes::kGameScene);
        for (int i = 0; i < 120; ++i) {
            engine.Step(kFrame);
        }
        if (load == Load::Boosters) {
            StartBoosters();
        }
        if (load != Load::Idle) {
            MakeBusy();
        }
    }

    // Stock of every booster, rain and gun at 60 and 70 a second, and booster times so long that
    // they outlast any run of the benchmark.
    static void SeedBoosters() {
        for (const char* name : {"moneyRain", "billsGun", "multiplicator"}) {
            engine::Prefs::SetInt(std::string("bonusCount") + name, 1);
        }
        engine::Prefs::SetFloat("moneyValuemoneyrain", 60);
        engine::Prefs::SetFloat("moneyValuebillsgun", 70);
        engine::Prefs::SetFloat("moneyValuemultiplicator", 20);
        engine::Prefs::SetFloat("variableValueInfluenceIbonus", 1e6f);
    }

    // The three buttons' boosters started, and a finger held on the stage from now on.
    void StartBoosters() {
        for (const char* name : {"moneyRain", "billsGun", "multiplicator"}) {
            BonusManager::Instance()->StartBonus(name);
        }
        engine.input().PointerDown({540, 1000});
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
            PellamUtilities::Pellam::LocalPosition(
                canvas.child(static_cast<std::size_t>(i) % canvas.childCount()).transform(),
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

void ReportFrames(benchmark::State& state) {
    state.counters["ns/frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_IdleFrame(benchmark::State& state) {
    GameScene scene(GameScene::Load::Idle);
    for (auto _ : state) {
        scene.engine.Step(kFrame);
    }
    ReportFrames(state);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyFrame(benchmark::State& state) {
    GameScene scene(GameScene::Load::Busy);
    for (auto _ : state) {
        scene.ThrowAndStep();
    }
    ReportFrames(state);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameWithBoosters(benchmark::State& state) {
    GameScene scene(GameScene::Load::Boosters);
    if (!BonusManager::moneyRain || !BonusManager::billsGun || !BonusManager::multiplicator) {
        state.SkipWithError("the boosters did not start");
        return;
    }
    const float thrown = Clicker::clickCounter;
    const std::size_t texts = Clicker::Instance()->Canvas->childCount();
    for (auto _ : state) {
        scene.ThrowAndStep();
    }
    ReportFrames(state);
    // The gun's bills counted per frame (1 when it fires every frame; the rain is not counted).
    const auto frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["gun/frame"] = static_cast<double>(Clicker::clickCounter - thrown) / frames;
    state.counters["canvas"] = static_cast<double>(texts);
}
BENCHMARK(BM_BusyFrameWithBoosters)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameMirrored(benchmark::State& state) {
    GameScene scene(GameScene::Load::Idle);
    engine::AccessBridge bridge(scene.engine);
    for (auto _ : state) {
        bridge.BeforeStep();
        scene.engine.Step(kFrame);
        bridge.AfterStep();
    }
    ReportFrames(state);
    state.counters["listed"] = static_cast<double>(bridge.pressables().size());
}
BENCHMARK(BM_IdleFrameMirrored)->Unit(benchmark::kMicrosecond);

void BM_BusyFrameMirrored(benchmark::State& state) {
    GameScene scene(GameScene::Load::Busy);
    engine::AccessBridge bridge(scene.engine);
    for (auto _ : state) {
        bridge.BeforeStep();
        scene.ThrowAndStep();
        bridge.AfterStep();
    }
    ReportFrames(state);
}
BENCHMARK(BM_BusyFrameMirrored)->Unit(benchmark::kMicrosecond);

void BM_PressablesWalkWithTheMenuOpen(benchmark::State& state) {
    GameScene scene(GameScene::Load::Idle);
    engine::AccessBridge bridge(scene.engine);
    auto ui = [] { return UIManager::Instance(); };
    // The menu's key claims the offline earnings first when they are open, then opens the menu.
    for (int i = 0; i < 3 && ui() && !ui()->menuOpen; ++i) {
        bridge.PressShortcut("menu");
        for (int frame = 0; frame < 120; ++frame) {
            bridge.BeforeStep();
            scene.engine.Step(kFrame);
            bridge.AfterStep();
        }
    }
    if (!ui() || !ui()->menuOpen) {
        state.SkipWithError("the menu did not open");
        return;
    }
    engine::PressableList list;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.Collect().size());
    }
    state.counters["listed"] = static_cast<double>(list.current().size());
}
BENCHMARK(BM_PressablesWalkWithTheMenuOpen)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
