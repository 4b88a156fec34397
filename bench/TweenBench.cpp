// 10,000 tweens running at once on a real scene, stepped frame by frame: the cost of one tween step
// (the sequence host resuming it, one interpolation, one property write) and the allocations made
// while the frames run (there should be none).

#include "engine/Engine.h"
#include "engine/Log.h"
#include "utility/Pellam.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace {
std::atomic<long long> g_allocations{0};
} // namespace

// Every allocation of the program goes through here, so the benchmark can count the ones made while
// the frames run.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
// gcc cannot see that these free what the operator new above took from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

constexpr float kFrame = 1 / 60.0f;

void BM_LocalPositionTweens(benchmark::State& state) {
    const int kTweens = static_cast<int>(state.range(0));
    engine::Log::SetEcho(false);
    engine::Engine engine;
    engine.RegisterScene("Game", [kTweens](engine::Scene& s) {
        for (int i = 0; i < kTweens; ++i) {
            std::string name = "Bill ";
            name += std::to_string(i);
            s.CreateObject(std::move(name));
        }
        return true;
    });
    engine.LoadScene("Game");
    engine.Step(kFrame);
    engine::Scene& scene = *engine.activeScene();
    const long long beforeStart = g_allocations.load();
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform& t = scene.root(static_cast<std::size_t>(i)).transform();
        // Long enough never to end while the benchmark runs.
        PellamUtilities::Pellam::LocalPosition(t, engine::Vector3{static_cast<float>(i), 100, -3}, 1e5f);
    }
    const long long perTween = (g_allocations.load() - beforeStart) / kTweens;
    engine.Step(kFrame); // the sequence host's bookkeeping settles on the first frame

    const long long before = g_allocations.load();
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.Step(kFrame);
    }
    const auto end = std::chrono::steady_clock::now();
    const long long during = g_allocations.load() - before;

    const double ns = std::chrono::duration<double, std::nano>(end - begin).count();
    const double steps = static_cast<double>(state.iterations()) * kTweens;
    state.counters["ns_per_tween_step"] = ns / steps;
    state.counters["tween_steps_per_s"] =
        benchmark::Counter(kTweens, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["allocs_during_steps"] = static_cast<double>(during);
    state.counters["allocs_per_call"] = static_cast<double>(perTween);
    state.counters["running"] = static_cast<double>(engine.sequences().RunningCount());
    if (engine.sequences().RunningCount() != static_cast<std::size_t>(kTweens)) {
        state.SkipWithError("tweens ended while measured: the duration is too short");
    }
}
// 10,000 is the figure that counts; 1,000 (everything in cache) shows what memory costs.
BENCHMARK(BM_LocalPositionTweens)->Arg(10000)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
