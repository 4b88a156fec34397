/*
 * Keeps a bounded list of the started sounds beside a mixer fed with the same sounds, and installs
 * such a recorder as the audio backend while a scope lasts.
 */
#include "engine/AudioRecorder.h"

#include "engine/Services.h"

namespace engine {

void AudioRecorder::Start(const SoundStart& sound) {
    // A long run keeps only its newer sounds, like the log.
    constexpr std::size_t kMaxKept = 1u << 16;
    if (sounds_.size() >= kMaxKept) {
        // At 65536 entries the oldest 32768 go in one erase, so later starts seldom pay for
        // shifting the vector.
        sounds_.erase(sounds_.begin(), sounds_.begin() + kMaxKept / 2);
    }
    sounds_.push_back({std::string(sound.name), sound.gain, sound.pitch});
    mixer_.Start({sound.clip, sound.gain, sound.pitch, sound.sound, sound.maxVoices});
}

std::vector<float> AudioRecorder::Render(std::size_t frames) {
    std::vector<float> out(frames);
    mixer_.Render(out.data(), frames, AudioListener::volume());
    return out;
}

AudioRecording::AudioRecording()
    : recorder_(std::make_shared<AudioRecorder>()), previous_(Audio::SetBackend(recorder_)) {}

AudioRecording::~AudioRecording() {
    Audio::SetBackend(std::move(previous_));
}

} // namespace engine
