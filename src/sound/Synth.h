#pragma once

// The game's kit for making its sounds in code: a clip being written, tones (oscillators with pitch
// glides, vibrato, a bell-like frequency modulation and a low-pass) and filtered noise, each shaped by
// an envelope, added at a time into the clip. Every sound of the game is a few lines of these
// (SoundDesigns.cpp); no sound file is read.

#include "engine/AudioClip.h"

#include <cstdint>
#include <vector>

namespace sound {

enum class Wave { Sine, Triangle, Square, Saw };

// Rises from silence in `attack`, stays full for `hold`, then falls away exponentially, reaching
// -60 dB `decay` seconds later. A part is cut at its length with a fade of a few milliseconds.
struct Envelope {
    float attack = 0.004f;
    float hold = 0;
    float decay = 0.3f;
};

struct Tone {
    float at = 0; // seconds into the clip
    float length = 0.2f;
    float from = 440; // Hz at the start
    float to = 0;     // Hz at the end, glided to exponentially; 0: no glide
    Wave wave = Wave::Sine;
    float gain = 1;
    Envelope envelope;
    float vibratoRate = 0;  // Hz
    float vibratoDepth = 0; // fraction of the frequency
    // A sine modulating the phase at `fmRatio` times the frequency, `fmIndex` deep at the envelope's
    // peak and fading with it: metal and bells. 0: none.
    float fmRatio = 0;
    float fmIndex = 0;
    // A gentle low-pass (two poles), Hz; 0: none. Softens squares and saws into brass and reeds.
    float lowpass = 0;
};

// White noise through a band-pass whose centre glides from `from` to `to` (0: stays).
struct Noise {
    float at = 0;
    float length = 0.1f;
    float from = 2000;
    float to = 0;
    float q = 1; // higher is narrower
    float gain = 1;
    Envelope envelope;
};

class Synth {
public:
    explicit Synth(float seconds, int sampleRate = 48000, std::uint32_t seed = 1);

    Synth& Add(const Tone& tone);
    Synth& Add(const Noise& noise);
    // The clip, scaled so that its loudest sample is `peak`, its silent tail cut off.
    engine::AudioClip Finish(float peak = 0.9f) const;

    int sampleRate() const { return rate_; }
    const std::vector<float>& samples() const { return samples_; }

private:
    // The range of samples a part covers, clipped to the clip.
    struct Span {
        std::size_t begin = 0;
        std::size_t count = 0;
    };
    Span SpanOf(float at, float length) const;
    float NextNoise();

    int rate_;
    std::vector<float> samples_;
    std::uint32_t noise_;
};

} // namespace sound
