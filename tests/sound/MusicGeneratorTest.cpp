// The background music: each kind's loop plays the same again only after its few minutes, a new
// kind begins at a bar's start, and the level glides and silences.
#include "sound/MusicGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A low rate keeps minutes of music quick to make; the pattern is the same at any rate.
constexpr int kRate = 8000;

std::vector<float> Play(sound::MusicGenerator& music, double seconds) {
    std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
    for (std::size_t at = 0; at < out.size(); at += 256) {
        music.Render(out.data() + at, std::min<std::size_t>(256, out.size() - at), kRate);
    }
    return out;
}

// The largest difference between two windows of the same length.
float Apart(const std::vector<float>& a, std::size_t from, const std::vector<float>& b, std::size_t other,
            std::size_t length) {
    float most = 0;
    for (std::size_t i = 0; i < length; ++i) {
        most = std::max(most, std::fabs(a[from + i] - b[other + i]));
    }
    return most;
}

TEST(MusicGeneratorTest, EachKindRepeatsOnlyAfterItsLoop) {
    for (int kind : {0, 5}) {
        SCOPED_TRACE(kind);
        sound::MusicGenerator music;
        music.SetKind(kind);
        music.SetLevel(1);
        const std::size_t bar =
            sound::MusicGenerator::StepFrames(kind, kRate) * sound::MusicGenerator::kStepsPerBar;
        const std::size_t loop = bar * sound::MusicGenerator::kLoopBars;
        const std::vector<float> twice = Play(music, 2.0 * static_cast<double>(loop) / kRate);
        const std::size_t window = 4 * bar;
        // Ten bars into the loop, and ten bars into its second time round: the same music (the
        // first loop's last notes have long died away).
        EXPECT_LT(Apart(twice, 10 * bar, twice, loop + 10 * bar, window), 1e-3f);
        // Anywhere else in the loop, other music: each section of 16 bars its own, each bar varied.
        for (std::size_t bars : {16, 32, 48, 64, 80}) {
            EXPECT_GT(Apart(twice, 10 * bar, twice, (10 + bars) * bar, window), 0.02f) << bars;
        }
        EXPECT_GE(sound::MusicGenerator::LoopSeconds(kind), 150.0);
        EXPECT_NEAR(static_cast<double>(loop) / kRate, sound::MusicGenerator::LoopSeconds(kind), 0.1);
    }
}

TEST(MusicGeneratorTest, ALevelOfZeroIsSilenceAndTheLevelGlides) {
    sound::MusicGenerator music;
    music.SetLevel(0);
    const std::vector<float> silent = Play(music, 1);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float s) { return s == 0; }));
    music.SetLevel(1);
    const std::vector<float> rising = Play(music, 2);
    float first = 0, later = 0;
    for (std::size_t i = 0; i < kRate / 100; ++i) {
        first = std::max(first, std::fabs(rising[i]));
    }
    for (std::size_t i = kRate; i < 2 * kRate; ++i) {
        later = std::max(later, std::fabs(rising[i]));
    }
    EXPECT_LT(first, later / 10) << "no jump to full level";
    EXPECT_GT(later, 0.01f);
    // Any number is held to 0..1.
    music.SetLevel(std::nanf(""));
    const std::vector<float> held = Play(music, 1);
    EXPECT_LT(std::fabs(held.back()), 1e-6f);
}

TEST(MusicGeneratorTest, ANewKindBeginsAtTheNextBar) {
    sound::MusicGenerator a, b;
    a.SetKind(0);
    b.SetKind(0);
    a.SetLevel(1);
    b.SetLevel(1);
    const double bar = sound::MusicGenerator::BarSeconds(0);
    EXPECT_EQ(Play(a, bar * 0.25), Play(b, bar * 0.25));
    // Asked for in the middle of the first bar: it plays on to its end.
    b.SetKind(3);
    EXPECT_EQ(Play(a, bar * 0.5), Play(b, bar * 0.5)) << "the bar under way plays on";
    // From the next bar on, the new kind's music.
    const std::vector<float> next = Play(b, bar * 0.25 + 2 * sound::MusicGenerator::BarSeconds(3));
    const std::vector<float> same = Play(a, bar * 0.25 + 2 * sound::MusicGenerator::BarSeconds(3));
    EXPECT_NE(next, same);
    // Out-of-range kinds wrap into the kinds.
    sound::MusicGenerator c;
    c.SetKind(-3);
    c.SetLevel(1);
    EXPECT_GT(Play(c, 1).size(), 0u);
}

} // namespace
