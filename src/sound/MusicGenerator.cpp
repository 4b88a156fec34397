#include "sound/MusicGenerator.h"

#include <algorithm>
#include <cmath>

namespace sound {

namespace {

constexpr float kTwoPi = 6.2831853f;
// The whole music's share of the mix at level 1: under the effects, which peak near full scale.
constexpr float kMix = 0.42f;

// What makes a kind of location sound its own.
struct Style {
    float bpm;
    int root; // MIDI note of the key
    bool minor;
    std::array<int, 4> chords;    // scale degrees, two bars each
    bool sevenths;                // the pad adds the chord's seventh
    std::array<float, 6> density; // of the plucked line, by section of 16 bars
};

// Street, club, beach, casino, yacht, penthouse: the order of the locations.
constexpr Style kStyles[MusicGenerator::kKinds] = {
    {100, 60, false, {0, 4, 5, 3}, false, {0.3f, 0.45f, 0.6f, 0.35f, 0.55f, 0.2f}},
    {118, 57, true, {0, 5, 2, 6}, false, {0.5f, 0.65f, 0.75f, 0.45f, 0.7f, 0.3f}},
    {92, 65, false, {0, 2, 3, 4}, false, {0.25f, 0.4f, 0.5f, 0.3f, 0.45f, 0.15f}},
    {96, 62, true, {0, 3, 6, 2}, true, {0.35f, 0.5f, 0.55f, 0.3f, 0.6f, 0.25f}},
    {88, 67, false, {0, 3, 1, 4}, true, {0.25f, 0.35f, 0.5f, 0.3f, 0.4f, 0.2f}},
    {84, 64, true, {0, 5, 3, 4}, true, {0.3f, 0.4f, 0.45f, 0.25f, 0.5f, 0.2f}},
};

constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// The note of a scale degree (any, up and down the octaves) over the key's root.
int Degree(const Style& style, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    const int inOctave = degree - 7 * octave;
    return style.root + 12 * octave + (style.minor ? kMinor : kMajor)[inOctave];
}

float Hz(int midi) {
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

// A number in 0..1 from a few small numbers: the same pattern on every run and platform.
float Unit(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 73856093u ^ b * 19349663u ^ c * 83492791u ^ 0x9e3779b9u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

} // namespace

void MusicGenerator::SetKind(int kind) {
    kindWanted_.store(((kind % kKinds) + kKinds) % kKinds, std::memory_order_relaxed);
}

void MusicGenerator::SetLevel(float level) {
    const float held = std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f;
    levelWanted_.store(held, std::memory_order_relaxed);
}

double MusicGenerator::BarSeconds(int kind) {
    return 4 * 60.0 / kStyles[((kind % kKinds) + kKinds) % kKinds].bpm;
}

double MusicGenerator::LoopSeconds(int kind) {
    return kLoopBars * BarSeconds(kind);
}

std::uint64_t MusicGenerator::StepFrames(int kind, int sampleRate) {
    return static_cast<std::uint64_t>(std::llround(BarSeconds(kind) * sampleRate / kStepsPerBar));
}

void MusicGenerator::Play(const Note& note, int rate) {
    // The quietest voice (or a free one) makes room.
    Voice* slot = &voices_[0];
    for (Voice& v : voices_) {
        if (!v.on) {
            slot = &v;
            break;
        }
        if (v.env * v.gain < slot->env * slot->gain) {
            slot = &v;
        }
    }
    const float frames = static_cast<float>(rate);
    Voice v;
    v.on = true;
    v.step = note.hz / frames;
    v.step2 = note.hz * note.twin / frames;
    v.mix2 = note.mix2;
    v.gain = note.gain;
    v.attack = std::max(1, static_cast<int>(note.attack * frames));
    v.decay = std::exp(std::log(0.001f) / (note.decay * frames));
    v.length = static_cast<int>(note.length * frames);
    v.lowpass = note.lowpass;
    v.triangle = note.triangle;
    *slot = v;
}

void MusicGenerator::StartStep(int rate) {
    if (step_ == 0) {
        const int wanted = kindWanted_.load(std::memory_order_relaxed);
        if (wanted != kind_) {
            // A new place starts its own loop from the top.
            kind_ = wanted;
            bar_ = 0;
        }
    }
    const Style& style = kStyles[kind_];
    const float stepSeconds = static_cast<float>(BarSeconds(kind_)) / kStepsPerBar;
    const int chord = style.chords[static_cast<std::size_t>((bar_ / 2) % 4)];
    const int section = bar_ / 16;
    if (step_ == 0) {
        // The pad: the chord held over the bar, two detuned partials each.
        for (int tone : {0, 2, 4, 6}) {
            if (tone == 6 && !style.sevenths) {
                continue;
            }
            Play({Hz(Degree(style, chord + tone)), 0.075f, 0.35f, 5, 4 * stepSeconds * 2 - 0.1f, 1.004f, 0.7f,
                  0, false},
                 rate);
        }
    }
    if (step_ == 0 || step_ == 4 || (step_ == 6 && Unit(kind_, bar_, 99) < 0.4f)) {
        // The bass: the root, now and then its fifth, on the bar's strong beats.
        const int note = Degree(style, chord) - 24 + (step_ == 4 && Unit(kind_, bar_, 98) < 0.3f ? 7 : 0);
        Play({Hz(note), 0.3f, 0.01f, 1.2f, 1.5f * stepSeconds, 2.0f, 0.15f, 0.12f, true}, rate);
    }
    // The plucked line: a two-bar motif of its section, varied bar by bar, on the chord's tones and
    // the scale between them, within an octave and a half over the key; sections differ in how busy
    // it is and in its octave.
    const std::uint32_t motifStep = static_cast<std::uint32_t>((bar_ % 2) * kStepsPerBar + step_);
    const bool varied = Unit(kind_, bar_, motifStep + 50) < 0.3f;
    const std::uint32_t seed =
        varied ? static_cast<std::uint32_t>(bar_ + 1000) : static_cast<std::uint32_t>(section);
    if (Unit(kind_, seed, motifStep) < style.density[static_cast<std::size_t>(section % 6)]) {
        const int pick = static_cast<int>(Unit(kind_ + 7, seed, motifStep) * 5);
        static constexpr int kTones[5] = {0, 2, 4, 7, 9};
        const int octave = section % 3 == 2 ? 7 : 0;
        Play({Hz(Degree(style, chord + kTones[pick] + octave)), 0.11f, 0.004f, 0.8f, 0.5f * stepSeconds, 2.0f,
              0.25f, 0, false},
             rate);
    }
    if (++step_ == kStepsPerBar) {
        step_ = 0;
        bar_ = (bar_ + 1) % kLoopBars;
    }
    nextStep_ += StepFrames(kind_, rate);
}

float MusicGenerator::NextSample() {
    float sum = 0;
    for (Voice& v : voices_) {
        if (!v.on) {
            continue;
        }
        if (v.age < v.attack) {
            v.env = static_cast<float>(v.age + 1) / static_cast<float>(v.attack);
        } else {
            // Released: a quick fall to silence, without a click.
            v.env *= v.age >= v.length ? 0.9995f * v.decay : v.decay;
            if (v.env < 1e-4f) {
                v.on = false;
                continue;
            }
        }
        ++v.age;
        float tone = v.triangle ? 4 * std::fabs(v.phase - 0.5f) - 1 : std::sin(kTwoPi * v.phase);
        tone += v.mix2 * std::sin(kTwoPi * v.phase2);
        if (v.lowpass > 0) {
            v.low += v.lowpass * (tone - v.low);
            tone = v.low;
        }
        sum += v.gain * v.env * tone;
        v.phase += v.step;
        v.phase -= std::floor(v.phase);
        v.phase2 += v.step2;
        v.phase2 -= std::floor(v.phase2);
    }
    return sum;
}

void MusicGenerator::Render(float* out, std::size_t frames, int sampleRate) {
    if (sampleRate <= 0) {
        return;
    }
    const float target = levelWanted_.load(std::memory_order_relaxed);
    const float glide = 4.0f / static_cast<float>(sampleRate); // a quarter of a second, end to end
    for (std::size_t n = 0; n < frames; ++n) {
        if (level_ == 0 && target == 0) {
            // Off: nothing made, and the music waits where it was.
            continue;
        }
        if (frame_ >= nextStep_) {
            StartStep(sampleRate);
        }
        ++frame_;
        level_ = level_ < target ? std::min(target, level_ + glide) : std::max(target, level_ - glide);
        out[n] += kMix * level_ * NextSample();
    }
}

} // namespace sound
