// The drawing of the scene "Game" with many thrown values alive at once: 100, 1,000 and 10,000
// floating values thrown within one frame all over the stage, a sixth of a second later, then
// that frame drawn again and again (the game is not stepped, so none of them ends). What it costs
// should follow what is shown (the values that give way to newer ones fade out and are passed
// by), not how many exist. Measured twice: the drawer alone, handing its shapes and texts to a
// painter that draws nothing, and drawn for real by SDL's software renderer at the reference size.

#include "CountingPainter.h"
#include "WarmUp.h"

#include "core/Clicker.h"
#include "engine/Engine.h"
#include "render/SceneRenderer.h"
#include "platform/desktop/SdlPainter.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kWarmUp = "set int tutoUI 10\nset int tuto 2\nstart\nwait 3\n";

using bench::CountingPainter;

// The game three seconds in, `count` values thrown in one frame on a grid over the stage, ten
// frames before.
void WithThrownValues(benchmark::State& state, int count,
                      const std::function<void(engine::Engine&)>& measure) {
    bench::AfterWarmUp(state, kWarmUp, [&](engine::Engine& engine) {
        for (int i = 0; i < count; ++i) {
            const float x = 140.0f + static_cast<float>(i % 40) * 20.0f;
            const float y = 500.0f + static_cast<float>((i / 40) % 50) * 20.0f;
            Clicker::Instance()->SpawnMoney({x, y, 0}, false, false);
        }
        // A sixth of a second on: the newest are shown, the others have given way to them.
        for (int i = 0; i < 10; ++i)
            engine.Step(kFrame);
        measure(engine);
    });
}

void BM_DrawerThrownValues(benchmark::State& state) {
    render::SceneRenderer renderer;
    CountingPainter painter;
    long frames = 0;
    WithThrownValues(state, static_cast<int>(state.range(0)), [&](engine::Engine& engine) {
        for (auto _ : state) {
            ++frames;
            painter.BeginFrame();
            renderer.Draw(engine, painter, kWidth, kHeight);
            painter.EndFrame();
        }
    });
    if (frames > 0) {
        state.counters["shapes"] = static_cast<double>(painter.shapes) / static_cast<double>(frames);
        state.counters["texts"] = static_cast<double>(painter.texts) / static_cast<double>(frames);
    }
}
BENCHMARK(BM_DrawerThrownValues)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SoftwareThrownValues(benchmark::State& state) {
    auto painter = render::SdlPainter::CreateOffscreen(kWidth, kHeight);
    if (!painter) {
        state.SkipWithError("no offscreen painter");
        return;
    }
    render::SceneRenderer renderer;
    WithThrownValues(state, static_cast<int>(state.range(0)), [&](engine::Engine& engine) {
        for (auto _ : state) {
            painter->BeginFrame();
            renderer.Draw(engine, *painter, kWidth, kHeight);
            painter->EndFrame();
        }
    });
}
BENCHMARK(BM_SoftwareThrownValues)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
