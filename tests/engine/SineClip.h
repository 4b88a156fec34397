#pragma once

// A sine tone as a clip, for the tests that play sound through the mixer or a real output.

#include "engine/AudioClip.h"

#include <cmath>
#include <memory>

namespace audio_test {

inline std::shared_ptr<const engine::AudioClip> Sine(float seconds, float hz = 440, float level = 0.5f) {
    engine::AudioClip clip;
    clip.samples.resize(static_cast<std::size_t>(seconds * static_cast<float>(clip.sampleRate)));
    for (std::size_t i = 0; i < clip.samples.size(); ++i) {
        clip.samples[i] = level * std::sin(6.2831853f * hz * static_cast<float>(i) / 48000.0f);
    }
    return std::make_shared<const engine::AudioClip>(std::move(clip));
}

} // namespace audio_test
