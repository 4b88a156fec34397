// What recording a session costs a frame: the real game scene, a finger down, moving every frame
// and lifted every 30 (a swipe a half second, the busiest input a player gives), played without a
// recorder, with one that keeps the recording in memory (the page), and with one that writes and
// flushes each frame's lines to a file (the desktop's --record). Reports nanoseconds per frame.
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SessionRecorder.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr float kFrame = 1 / 60.0f;

enum class Recording { None, Memory, File };

void BM_FrameWithInput(benchmark::State& state) {
    const auto recording = static_cast<Recording>(state.range(0));
    engine::Log::SetEcho(false);
    engine::Random::InitState(1);
    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::InMemory();
    for (auto [key, value] : {std::pair{"firstInit", 1}, {"tutoUI", 10}, {"tuto", 2}, {"level", 2}}) {
        store->SetInt(key, value);
    }
    store->SetFloat("moneyNeed", 1e30f);
    std::FILE* file = recording == Recording::File ? std::tmpfile() : nullptr;
    engine::SessionRecorder recorder([file](std::string_view text) {
        if (file) {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fflush(file);
        }
    });
    {
        engine::Engine engine;
        engine.SetPreferences(store.get());
        scenes::RegisterGameScenes(engine);
        if (recording != Recording::None) {
            recorder.Begin(engine, *store, 1, {});
        }
        engine.LoadScene(scenes::kGameScene);
        for (int i = 0; i < 120; ++i) {
            engine.Step(kFrame);
        }
        int frame = 0;
        for (auto _ : state) {
            const float x = 300.0f + static_cast<float>(frame % 30) * 16.0f;
            if (frame % 30 == 0) {
                engine.input().PointerDown({x, 900});
            } else if (frame % 30 == 29) {
                engine.input().PointerUp({x, 1300});
            } else {
                engine.input().PointerMove({x, 900.0f + static_cast<float>(frame % 30) * 13.0f});
            }
            engine.Step(kFrame + static_cast<float>(frame % 7) * 1e-5f);
            ++frame;
        }
        state.counters["recorded bytes/frame"] =
            benchmark::Counter(static_cast<double>(recorder.text().size()) / std::max(frame, 1));
    }
    if (file) {
        std::fclose(file);
    }
}
BENCHMARK(BM_FrameWithInput)->ArgName("recording")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
