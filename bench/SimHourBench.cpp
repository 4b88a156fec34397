// One simulated hour of the real game scene through the headless runner: 60 frames a second and a
// scripted player making 8 gestures a second on the stage, from an empty store. Reports the wall
// time. Taps alone leave the tutorial waiting for its first swipe, so a second player swipes.
#include "ScenarioPlayer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/GameScenes.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

// Gestures walk over a grid of stage positions (reference pixels, above the bottom tenth of the screen).
constexpr float kStageX[] = {270, 540, 810};
constexpr float kStageY[] = {700, 960, 1220};

// A player who taps from the first launch, one who swipes, and one who taps with the tutorial
// already done (taps only throw from the tutorial's third stage on).
enum class Gesture { Tap, Swipe, TapAfterTutorial };

// Eight gestures a second at 60 frames a second. A tap runs two frames and the idle frames after
// the taps alternate 6 and 5; a swipe (up the stage in 4 held frames, the way bills are thrown once
// the tutorial has taught it) runs six and the idle frames alternate 2 and 1. Either way 8 gestures
// and their pauses fill exactly the 60 frames of each second.
std::string PlayerScenario(int seconds, Gesture gesture) {
    std::ostringstream text;
    if (gesture == Gesture::TapAfterTutorial) {
        text << "set int tutoUI 10\nset int tuto 2\n";
    }
    text << "start\n";
    int n = 0;
    for (int s = 0; s < seconds; ++s) {
        for (int i = 0; i < 8; ++i, ++n) {
            const float x = kStageX[n % 3];
            if (gesture != Gesture::Swipe) {
                text << "tap " << x << " " << kStageY[(n / 3) % 3] << "\n";
                text << "frames " << (i % 2 == 0 ? 6 : 5) << "\n";
            } else {
                text << "swipe " << x << " 400 " << x << " 1400 4\n";
                text << "frames " << (i % 2 == 0 ? 2 : 1) << "\n";
            }
        }
    }
    return text.str();
}

void BM_SimulatedPlay(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const int seconds = static_cast<int>(state.range(0));
    const auto gesture = static_cast<Gesture>(state.range(1));
    sim::ParseResult parsed = sim::ParseScenario(PlayerScenario(seconds, gesture), "simulated-play.scn");
    if (const auto* error = std::get_if<sim::ScenarioError>(&parsed)) {
        state.SkipWithError(error->Describe().c_str());
        return;
    }
    const sim::Scenario& scenario = std::get<sim::Scenario>(parsed);
    sim::PlayOptions options;
    options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    std::ostringstream out;
    for (auto _ : state) {
        const sim::FileOutcome outcome = sim::PlayScenario(scenario, options, out);
        if (outcome.stopped) {
            state.SkipWithError(out.str().c_str());
            return;
        }
    }
    const double frames = 1.0 + 60.0 * seconds;
    state.counters["frames"] = frames;
    state.counters["ns/frame"] =
        benchmark::Counter(frames * 1e-9 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The target: one hour under 2 s of wall time in a release build. The minutes are for a quick look.
BENCHMARK(BM_SimulatedPlay)
    ->Name("SimulatedHourTapping")
    ->Args({3600, static_cast<int>(Gesture::Tap)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SimulatedPlay)
    ->Name("SimulatedHourSwiping")
    ->Args({3600, static_cast<int>(Gesture::Swipe)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SimulatedPlay)
    ->Name("SimulatedHourTappingAfterTutorial")
    ->Args({3600, static_cast<int>(Gesture::TapAfterTutorial)})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SimulatedPlay)
    ->Name("SimulatedMinute")
    ->ArgsProduct({{60}, {static_cast<int>(Gesture::Tap), static_cast<int>(Gesture::Swipe)}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
