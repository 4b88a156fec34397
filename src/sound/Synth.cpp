#include "sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The fade at a part's cut and at the clip's end: short enough to go unheard, long enough not to click.
constexpr double kCutFade = 0.003;
// exp(-6.9078) is -60 dB.
constexpr double kSixtyDecibels = 6.9078;

// A sine read from a table, for a phase in cycles: a sound takes a few hundred thousand of them, and
// the table is as clean as std::sin to the ear (its error is below -110 dB).
float TableSine(double phase) {
    constexpr std::size_t kSize = 2048;
    static const std::array<float, kSize + 1> table = [] {
        std::array<float, kSize + 1> t{};
        for (std::size_t i = 0; i <= kSize; ++i) {
            t[i] = static_cast<float>(std::sin(kTwoPi * static_cast<double>(i) / kSize));
        }
        return t;
    }();
    double cycle = phase - static_cast<double>(static_cast<long long>(phase));
    if (cycle < 0) {
        cycle += 1;
    }
    const double at = cycle * kSize;
    const auto i = std::min(static_cast<std::size_t>(at), kSize - 1);
    const auto frac = static_cast<float>(at - static_cast<double>(i));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

// The correction that takes the step out of a saw or square at its jump (polyBLEP), which keeps
// high notes from folding back as harsh, unrelated tones.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double Oscillate(Wave wave, double phase, double dt) {
    switch (wave) {
    case Wave::Sine:
        return TableSine(phase);
    case Wave::Triangle:
        return 4 * std::fabs(phase - 0.5) - 1;
    case Wave::Square: {
        const double naive = phase < 0.5 ? 1 : -1;
        const double half = phase < 0.5 ? phase + 0.5 : phase - 0.5;
        return naive + Blep(phase, dt) - Blep(half, dt);
    }
    case Wave::Saw:
        return 2 * phase - 1 - Blep(phase, dt);
    }
    return 0;
}

// A phase moved on by less than a cycle, back into [0, 1).
double Wrap(double phase) {
    while (phase >= 1) {
        phase -= 1;
    }
    return phase;
}

// The factor a frequency takes each sample to glide from `from` to `to` in `samples` (exponential:
// even in pitch); 1 for no glide.
double GlideStep(float from, float to, std::size_t samples) {
    if (!(to > 0) || to == from || samples == 0) {
        return 1;
    }
    return std::pow(static_cast<double>(to) / from, 1.0 / static_cast<double>(samples));
}

// An envelope walked sample by sample: a ramp, a hold, a fall by a constant factor, a fade at the cut.
class EnvelopeWalk {
public:
    EnvelopeWalk(const Envelope& envelope, std::size_t length, double rate)
        : attack_(std::max(1.0, envelope.attack * rate)),
          holdEnd_(attack_ + std::max(0.0f, envelope.hold) * rate),
          fall_(envelope.decay > 0 ? std::exp(-kSixtyDecibels / (envelope.decay * rate)) : 0.0),
          length_(length), fade_(std::max<std::size_t>(1, static_cast<std::size_t>(kCutFade * rate))) {}

    float Next() {
        const auto i = static_cast<double>(index_);
        double level;
        if (i < attack_) {
            level = i / attack_;
        } else if (i < holdEnd_) {
            level = 1;
        } else {
            level = falling_;
            falling_ *= fall_;
        }
        const std::size_t left = length_ - index_;
        if (left < fade_) {
            level *= static_cast<double>(left) / static_cast<double>(fade_);
        }
        ++index_;
        return static_cast<float>(level);
    }

private:
    double attack_;
    double holdEnd_;
    double fall_;
    double falling_ = 1;
    std::size_t length_;
    std::size_t fade_;
    std::size_t index_ = 0;
};

} // namespace

Synth::Synth(float seconds, int sampleRate, std::uint32_t seed)
    : rate_(sampleRate),
      samples_(static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate))),
      noise_(seed ? seed : 1) {}

Synth::Span Synth::SpanOf(float at, float length) const {
    const auto begin = static_cast<std::size_t>(std::max(0.0f, at) * static_cast<float>(rate_));
    const auto count = static_cast<std::size_t>(std::max(0.0f, length) * static_cast<float>(rate_));
    if (begin >= samples_.size()) {
        return {};
    }
    return {begin, std::min(count, samples_.size() - begin)};
}

float Synth::NextNoise() {
    // xorshift32: the same noise on every machine, so a sound is the same everywhere.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
}

Synth& Synth::Add(const Tone& tone) {
    const Span span = SpanOf(tone.at, tone.length);
    const double rate = rate_;
    const double smoothing = tone.lowpass > 0 ? 1 - std::exp(-kTwoPi * tone.lowpass / rate) : 1;
    const double glide = GlideStep(tone.from, tone.to, span.count);
    const bool fm = tone.fmRatio > 0 && tone.wave == Wave::Sine;
    EnvelopeWalk envelope(tone.envelope, span.count, rate);
    double frequency = tone.from;
    double phase = 0;
    double fmPhase = 0;
    double vibratoPhase = 0;
    double filtered = 0;
    double smoothed = 0;
    for (std::size_t i = 0; i < span.count; ++i) {
        double hz = frequency;
        if (tone.vibratoRate > 0) {
            hz *= 1 + tone.vibratoDepth * TableSine(vibratoPhase);
            vibratoPhase = Wrap(vibratoPhase + tone.vibratoRate / rate);
        }
        const double dt = hz / rate;
        const float level = envelope.Next();
        double value;
        if (fm) {
            // The modulator bends the carrier's phase by up to fmIndex radians.
            value = TableSine(phase + tone.fmIndex * level * TableSine(fmPhase) / kTwoPi);
            fmPhase = Wrap(fmPhase + dt * tone.fmRatio);
        } else {
            value = Oscillate(tone.wave, phase, dt);
        }
        phase = Wrap(phase + dt);
        frequency *= glide;
        filtered += smoothing * (value - filtered);
        smoothed += smoothing * (filtered - smoothed);
        samples_[span.begin + i] += static_cast<float>(smoothed) * tone.gain * level;
    }
    return *this;
}

Synth& Synth::Add(const Noise& noise) {
    const Span span = SpanOf(noise.at, noise.length);
    const double rate = rate_;
    const double damping = 1 / std::max(0.1, static_cast<double>(noise.q));
    const double glide = GlideStep(noise.from, noise.to, span.count);
    EnvelopeWalk envelope(noise.envelope, span.count, rate);
    // A state-variable band-pass (trapezoidal), tuned again every few samples as its centre glides.
    constexpr std::size_t kRetune = 16;
    double centre = noise.from;
    double a1 = 0;
    double a2 = 0;
    double a3 = 0;
    double ic1 = 0;
    double ic2 = 0;
    for (std::size_t i = 0; i < span.count; ++i) {
        if (i % kRetune == 0) {
            const double g = std::tan(std::numbers::pi * std::min(centre, rate * 0.45) / rate);
            a1 = 1 / (1 + g * (g + damping));
            a2 = g * a1;
            a3 = g * a2;
        }
        centre *= glide;
        const double v3 = NextNoise() - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        const double band = v1 * damping; // unity gain at the centre
        samples_[span.begin + i] += static_cast<float>(band) * noise.gain * envelope.Next();
    }
    return *this;
}

engine::AudioClip Synth::Finish(float peak) const {
    engine::AudioClip clip;
    clip.sampleRate = rate_;
    float loudest = 0;
    for (float sample : samples_) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    if (loudest <= 0) {
        return clip;
    }
    // The tail below -70 dB of the peak is silence: cut it off.
    std::size_t end = samples_.size();
    while (end > 0 && std::fabs(samples_[end - 1]) < loudest * 3e-4f) {
        --end;
    }
    const float scale = peak / loudest;
    clip.samples.resize(end);
    const auto fade = std::min(end, static_cast<std::size_t>(kCutFade * rate_));
    for (std::size_t i = 0; i < end; ++i) {
        const std::size_t left = end - i;
        const float tail = left <= fade ? static_cast<float>(left - 1) / static_cast<float>(fade) : 1.0f;
        clip.samples[i] = samples_[i] * scale * tail;
    }
    return clip;
}

} // namespace sound
