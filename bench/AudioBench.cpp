// The sound's costs: mixing a full set of voices on the output's thread (a block of 512 frames is
// about 10.7 ms of sound at 48 kHz; the counter says how many times faster than that the mix runs),
// and making every sound of the game, which each sound pays once, the first time it plays.
#include "engine/AudioMixer.h"
#include "sound/MusicGenerator.h"
#include "sound/SoundDesigns.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr std::size_t kBlockFrames = 512;

void BM_MixFullVoices(benchmark::State& state) {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (const sound::SoundDesign& design : sound::Designs()) {
        clips.push_back(std::make_shared<const engine::AudioClip>(design.make()));
    }
    engine::AudioMixer mixer;
    std::vector<float> block(kBlockFrames);
    std::uint32_t next = 0;
    for (auto _ : state) {
        // Keep every voice busy: a new one whenever one has ended.
        while (mixer.voiceCount() < engine::AudioMixer::kMaxVoices) {
            const std::uint32_t sound = next++ % static_cast<std::uint32_t>(clips.size());
            mixer.Start({clips[sound], 0.3f, 1.03f, next, 16});
        }
        mixer.Render(block.data(), block.size(), 1);
        benchmark::DoNotOptimize(block.data());
    }
    const double blockSeconds = static_cast<double>(kBlockFrames) / 48000.0;
    state.counters["x realtime"] = benchmark::Counter(blockSeconds * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixFullVoices);

void BM_MakeEverySound(benchmark::State& state) {
    for (auto _ : state) {
        for (const sound::SoundDesign& design : sound::Designs()) {
            engine::AudioClip clip = design.make();
            benchmark::DoNotOptimize(clip.samples.data());
        }
    }
}
BENCHMARK(BM_MakeEverySound)->Unit(benchmark::kMillisecond);

// The music, made on the output's thread block by block: how many times faster than it plays.
void BM_MusicBlock(benchmark::State& state) {
    sound::MusicGenerator music;
    music.SetKind(static_cast<int>(state.range(0)));
    music.SetLevel(1);
    std::vector<float> block(kBlockFrames);
    for (auto _ : state) {
        std::fill(block.begin(), block.end(), 0.0f);
        music.Render(block.data(), block.size(), 48000);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kBlockFrames / 48000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MusicBlock)->DenseRange(0, 5);

} // namespace

BENCHMARK_MAIN();
