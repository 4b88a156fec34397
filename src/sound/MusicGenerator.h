#pragma once

// The background music, made as it plays, like the other sounds made in code: for each kind of
// location a loop of its own (a chord progression, a tempo and a key, and a seeded pattern of bass,
// pad and a plucked line over it) that runs kLoopBars bars, a few minutes, before it repeats. It
// plays quiet under the effects. The main thread sets the kind and the level through atomics: a new
// kind starts at the next bar, a new level glides there in a fraction of a second.

#include "engine/AudioStream.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace sound {

class MusicGenerator : public engine::AudioStream {
public:
    static constexpr int kKinds = 6;
    static constexpr int kLoopBars = 96;
    static constexpr int kStepsPerBar = 8;

    // Any number: wrapped into the kinds (a location's index).
    void SetKind(int kind);
    // 0 (silent) to 1; anything else is held to that range.
    void SetLevel(float level);
    void Render(float* out, std::size_t frames, int sampleRate) override;

    // Seconds a bar lasts in a kind, and the whole loop before it repeats; the frames a step of the
    // pattern lasts at a rate (whole frames, so that the loop repeats to the frame).
    static double BarSeconds(int kind);
    static double LoopSeconds(int kind);
    static std::uint64_t StepFrames(int kind, int sampleRate);

private:
    struct Voice {
        bool on = false;
        float phase = 0, step = 0;   // of the tone, in cycles a frame
        float phase2 = 0, step2 = 0; // a second partial (a detuned twin, an overtone)
        float mix2 = 0;              // its share
        float gain = 0;
        int attack = 1;  // frames to full
        float decay = 1; // gain kept each frame after the attack
        int length = 0;  // frames until it is released
        int age = 0;
        float env = 0;
        float lowpass = 0; // 0..1 smoothing of a one-pole low-pass; 0: none
        float low = 0;     // its state
        bool triangle = false;
    };
    struct Note {
        float hz;
        float gain;
        float attack; // seconds
        float decay;  // seconds to -60 dB
        float length; // seconds held before release
        float twin;   // detune ratio of the second partial (1: none)
        float mix2;
        float lowpass; // 0..1
        bool triangle;
    };

    void StartStep(int rate);
    void Play(const Note& note, int rate);
    float NextSample();

    std::atomic<int> kindWanted_{0};
    std::atomic<float> levelWanted_{0};
    int kind_ = -1;
    float level_ = 0;
    std::uint64_t frame_ = 0; // frames made since the music began
    int bar_ = 0;             // in the loop
    int step_ = 0;
    std::uint64_t nextStep_ = 0; // the frame the next step of the pattern starts at
    std::array<Voice, 24> voices_{};
};

} // namespace sound
