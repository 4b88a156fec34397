#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// A short mono sound held in memory: samples from -1 to 1 at `sampleRate` frames a second. Clips are
// made once and never change, so the mixer's thread can read them while the game plays more.
struct AudioClip {
    int sampleRate = 48000;
    std::vector<float> samples;

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

} // namespace engine
