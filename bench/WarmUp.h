#pragma once
// Plays a scenario's lines on the real game as a warm-up, then hands the running engine to the
// benchmark; a warm-up that does not parse or start the game skips the benchmark with the reason.

#include "ScenarioPlayer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>
#include <variant>

namespace bench {

inline void AfterWarmUp(benchmark::State& state, const char* warmUp,
                        const std::function<void(engine::Engine&)>& then) {
    engine::Log::SetEcho(false);
    sim::ParseResult parsed = sim::ParseScenario(warmUp, "warm-up");
    if (std::holds_alternative<sim::ScenarioError>(parsed)) {
        state.SkipWithError("the warm-up does not parse");
        return;
    }
    sim::PlayOptions options;
    options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    bool ran = false;
    options.atEnd = [&](engine::Engine& engine) {
        ran = true;
        then(engine);
    };
    std::ostringstream out;
    sim::PlayScenario(std::get<sim::Scenario>(parsed), options, out);
    if (!ran)
        state.SkipWithError(("the game did not start: " + out.str()).c_str());
}

} // namespace bench
