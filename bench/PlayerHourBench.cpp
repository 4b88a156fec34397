// One hour of the active simulated player on the real game scene, from an empty save, as
// `tollivar-sim play --profile active --hours 1` plays it. The target: under 3 s of wall time in a
// release build, so that a sweep over many data folders runs in minutes.
#include "SimulatedPlay.h"

#include "engine/Log.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ActivePlayerHour(benchmark::State& state) {
    engine::Log::SetEcho(false);
    sim::PlayRequest request;
    request.profile = *sim::ProfileNamed("active");
    request.hours = static_cast<double>(state.range(0)) / 60;
    request.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    int levels = 0;
    for (auto _ : state) {
        std::variant<sim::PlayRecord, std::string> played = sim::PlaySimulated(request);
        if (const auto* problem = std::get_if<std::string>(&played)) {
            state.SkipWithError(problem->c_str());
            return;
        }
        levels = std::get<sim::PlayRecord>(played).end.level;
    }
    state.counters["level reached"] = levels;
}

BENCHMARK(BM_ActivePlayerHour)
    ->Name("ActivePlayerHour")
    ->Arg(60)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
