#pragma once

// The sound output of the headless runner and the tests: it keeps every sound started, in order, and
// mixes them on demand, so that a test can both list what the game asked for and hear what a player
// would (at the master volume of AudioListener, like the real outputs).

#include "engine/Audio.h"
#include "engine/AudioMixer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct RecordedSound {
    std::string name;
    float gain = 1;
    float pitch = 1;
};

class AudioRecorder : public AudioBackend {
public:
    explicit AudioRecorder(int sampleRate = 48000) : mixer_(sampleRate) {}

    void Start(const SoundStart& sound) override;
    void SetStream(std::shared_ptr<AudioStream> stream) override { mixer_.SetStream(std::move(stream)); }

    // The sounds started since the recorder was made or last cleared, oldest first.
    const std::vector<RecordedSound>& sounds() const { return sounds_; }
    void Clear() { sounds_.clear(); }
    // The next `frames` samples of the mix, as the platform's output would play them.
    std::vector<float> Render(std::size_t frames);
    const AudioMixer& mixer() const { return mixer_; }

private:
    AudioMixer mixer_;
    std::vector<RecordedSound> sounds_;
};

// Records the sounds for as long as it lives, then puts the previous backend back.
class AudioRecording {
public:
    AudioRecording();
    ~AudioRecording();
    AudioRecording(const AudioRecording&) = delete;
    AudioRecording& operator=(const AudioRecording&) = delete;

    AudioRecorder& recorder() { return *recorder_; }
    const AudioRecorder& recorder() const { return *recorder_; }

private:
    std::shared_ptr<AudioRecorder> recorder_;
    std::shared_ptr<AudioBackend> previous_;
};

} // namespace engine
