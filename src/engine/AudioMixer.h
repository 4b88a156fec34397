#pragma once

// The mixer: the voices sounding now, summed into one mono stream. The platform's output asks it for
// each next block of samples, from its device's own thread or from the main thread, but never while a
// Start runs (an output on another thread locks its device around both); Audio::Play starts voices
// through the backend.
//
// - At most kMaxVoices sound at once, and each sound at most its own limit: a voice past either limit
//   takes the place of the oldest one, which fades out over kFadeOutFrames instead of clicking.
// - A voice plays its clip at `pitch` times its speed (read with linear interpolation) and at `gain`.
// - The master volume scales the sum. A change of it takes full effect within kVolumeRampFrames (about
//   a millisecond): muting is at once, and without a click.
// - A stream (background music) may sound under the voices; it is mixed with them.
// - The sum is soft-limited: many loud voices together are squeezed below kCeiling (-1 dBFS), never
//   clipped, so that no peak reaches full scale after a device's own conversion.
// - Nothing allocates: voices live in a fixed array.

#include "engine/AudioClip.h"
#include "engine/AudioStream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

struct VoiceStart {
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;
    float pitch = 1;
    // Which sound it is, for the limit of voices of one sound.
    std::uint32_t sound = 0;
    int maxVoices = 1;
};

class AudioMixer {
public:
    static constexpr std::size_t kMaxVoices = 16;
    static constexpr std::size_t kFadeOutFrames = 96;
    static constexpr std::size_t kVolumeRampFrames = 64;
    // The loudest the mix goes: just under -1 dBFS (0.8912509).
    static constexpr float kCeiling = 0.891f;

    explicit AudioMixer(int outputRate = 48000);

    int outputRate() const { return outputRate_; }
    // Starts a voice. A clip without samples, a pitch or gain that is not above 0 start nothing.
    void Start(VoiceStart start);
    // Writes the next `frames` samples of the mix into `out`, scaled by `masterVolume` (0 to 1).
    void Render(float* out, std::size_t frames, float masterVolume);
    // The stream mixed under the voices from the next block on (null: none).
    void SetStream(std::shared_ptr<AudioStream> stream) { stream_ = std::move(stream); }
    // Voices that sound now, those fading out included.
    std::size_t voiceCount() const { return count_; }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0; // in the clip's samples
        double step = 1;     // clip samples a frame of output
        float gain = 1;
        std::uint32_t sound = 0;
        std::uint64_t order = 0;  // start order: the smallest is the oldest
        std::size_t fadeLeft = 0; // frames left of its fade-out; 0 when not fading
    };
    // Room for the full set of voices and as many fading out.
    static constexpr std::size_t kSlots = kMaxVoices * 2;

    void FadeOutOldest(std::uint32_t sound, bool ofThatSoundOnly);
    void RemoveAt(std::size_t index);
    // Adds the voice's next frames to `out`; false once it has ended.
    static bool MixVoice(Voice& voice, float* out, std::size_t frames);
    void ApplyMaster(float* out, std::size_t frames, float masterVolume);

    int outputRate_;
    std::shared_ptr<AudioStream> stream_;
    std::array<Voice, kSlots> voices_{};
    std::size_t count_ = 0;
    std::uint64_t started_ = 0;
    float volume_ = 1;
    bool volumeKnown_ = false;
};

} // namespace engine
