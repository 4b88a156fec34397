#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// The fade at a part's cut and at the clip's end: short enough to go unheard, long enough not to click.
constexpr float kCutFade = 0.003f;
// exp(-6.9078) is -60 dB.
constexpr float kSixtyDecibels = 6.9078f;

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
        return std::sin(kTwoPi * phase);
    case Wave::Triangle:
        return 4 * std::fabs(phase - 0.5) - 1;
    case Wave::Square: {
        const double naive = phase < 0.5 ? 1 : -1;
        return naive + Blep(phase, dt) - Blep(std::fmod(phase + 0.5, 1.0), dt);
    }
    case Wave::Saw:
        return 2 * phase - 1 - Blep(phase, dt);
    }
    return 0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

// Frequency at `t` of a glide from `from` to `to` over `length` (exponential: even in pitch).
double GlideAt(float from, float to, float t, float length) {
    if (!(to > 0) || to == from || !(length > 0)) {
        return from;
    }
    return from * std::pow(static_cast<double>(to) / from, static_cast<double>(t / length));
}

} // namespace

float EnvelopeAt(const Envelope& envelope, float t, float length) {
    float level;
    if (t < envelope.attack) {
        level = t / envelope.attack;
    } else if (t < envelope.attack + envelope.hold) {
        level = 1;
    } else {
        const float falling = t - envelope.attack - envelope.hold;
        level = envelope.decay > 0 ? std::exp(-kSixtyDecibels * falling / envelope.decay) : 0.0f;
    }
    const float left = length - t;
    if (left < kCutFade) {
        level *= std::max(0.0f, left / kCutFade);
    }
    return level;
}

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
    double phase = 0;
    double fmPhase = 0;
    double filtered = 0;
    double smoothed = 0;
    for (std::size_t i = 0; i < span.count; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / rate);
        double frequency = GlideAt(tone.from, tone.to, t, tone.length);
        if (tone.vibratoRate > 0) {
            frequency *= 1 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t);
        }
        const double dt = frequency / rate;
        const float level = EnvelopeAt(tone.envelope, t, tone.length);
        double value;
        if (tone.fmRatio > 0 && tone.wave == Wave::Sine) {
            const double modulation = tone.fmIndex * level * std::sin(kTwoPi * fmPhase);
            value = std::sin(kTwoPi * phase + modulation);
            fmPhase = Wrap(fmPhase + dt * tone.fmRatio);
        } else {
            value = Oscillate(tone.wave, phase, dt);
        }
        phase = Wrap(phase + dt);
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
    // A state-variable band-pass (trapezoidal), tuned again every sample as its centre glides.
    double ic1 = 0;
    double ic2 = 0;
    for (std::size_t i = 0; i < span.count; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / rate);
        const double centre = std::min(GlideAt(noise.from, noise.to, t, noise.length), rate * 0.45);
        const double g = std::tan(std::numbers::pi * centre / rate);
        const double a1 = 1 / (1 + g * (g + damping));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = NextNoise() - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        const double band = v1 * damping; // unity gain at the centre
        samples_[span.begin + i] +=
            static_cast<float>(band) * noise.gain * EnvelopeAt(noise.envelope, t, noise.length);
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
    const auto fade = std::min(end, static_cast<std::size_t>(kCutFade * static_cast<float>(rate_)));
    for (std::size_t i = 0; i < end; ++i) {
        const std::size_t left = end - i;
        const float tail = left <= fade ? static_cast<float>(left - 1) / static_cast<float>(fade) : 1.0f;
        clip.samples[i] = samples_[i] * scale * tail;
    }
    return clip;
}

} // namespace sound
