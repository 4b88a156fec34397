#include "engine/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Linear up to the knee, then bent smoothly towards the ceiling (the slope stays 1 at the knee).
float SoftLimit(float x) {
    constexpr float kKnee = 0.7f;
    constexpr float kRoom = AudioMixer::kCeiling - kKnee;
    const float level = std::fabs(x);
    if (level <= kKnee) {
        return x;
    }
    const float bent = kKnee + kRoom * std::tanh((level - kKnee) / kRoom);
    return std::copysign(bent, x);
}

bool Usable(float value) {
    return std::isfinite(value) && value > 0;
}

} // namespace

AudioMixer::AudioMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {}

void AudioMixer::Start(VoiceStart start) {
    const AudioClip* clip = start.clip.get();
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || !Usable(start.gain) ||
        !Usable(start.pitch)) {
        return;
    }
    std::size_t live = 0;
    std::size_t same = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        // Fading voices count towards neither limit, since they are already on their way out.
        if (voices_[i].fadeLeft == 0) {
            ++live;
            same += voices_[i].sound == start.sound ? 1 : 0;
        }
    }
    // Fading one voice of the same sound also makes room in the total, so one fade per start is
    // enough.
    if (same >= static_cast<std::size_t>(std::max(1, start.maxVoices))) {
        FadeOutOldest(start.sound, true);
    } else if (live >= kMaxVoices) {
        FadeOutOldest(start.sound, false);
    }
    if (count_ == kSlots) {
        // Every slot is taken, half of them by fading voices: the one nearest its end goes now.
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < count_; ++i) {
            const std::size_t left = voices_[i].fadeLeft;
            // A voice that is not fading has fadeLeft 0, so slot 0 gives way to the first fading
            // voice found even though its number is smaller.
            if (left > 0 && (voices_[nearest].fadeLeft == 0 || left < voices_[nearest].fadeLeft)) {
                nearest = i;
            }
        }
        RemoveAt(nearest);
    }
    Voice& voice = voices_[count_++];
    // Clip samples to advance per output frame: a 24000 Hz clip at pitch 1 on a 48000 Hz output
    // moves by 0.5.
    voice.step = static_cast<double>(start.pitch) * clip->sampleRate / outputRate_;
    voice.clip = std::move(start.clip);
    voice.position = 0;
    voice.gain = start.gain;
    voice.sound = start.sound;
    voice.order = ++started_;
    voice.fadeLeft = 0;
}

void AudioMixer::FadeOutOldest(std::uint32_t sound, bool ofThatSoundOnly) {
    Voice* oldest = nullptr;
    for (std::size_t i = 0; i < count_; ++i) {
        Voice& v = voices_[i];
        if (v.fadeLeft == 0 && (!ofThatSoundOnly || v.sound == sound) &&
            (!oldest || v.order < oldest->order)) {
            oldest = &v;
        }
    }
    if (oldest) {
        oldest->fadeLeft = kFadeOutFrames;
    }
}

void AudioMixer::RemoveAt(std::size_t index) {
    --count_;
    if (index != count_) {
        // The last voice fills the hole, so array position says nothing about age; FadeOutOldest
        // compares the order numbers instead.
        voices_[index] = std::move(voices_[count_]);
    }
    // Clearing the freed slot lets go of its clip.
    voices_[count_] = Voice{};
}

bool AudioMixer::MixVoice(Voice& voice, float* out, std::size_t frames) {
    const std::vector<float>& samples = voice.clip->samples;
    const std::size_t size = samples.size();
    for (std::size_t n = 0; n < frames; ++n) {
        const auto i = static_cast<std::size_t>(voice.position);
        if (i >= size) {
            return false;
        }
        const float a = samples[i];
        // Past the last sample the clip blends towards silence. Between samples of 0.4 and 0.8, a
        // position a quarter of the way gives 0.5.
        const float b = i + 1 < size ? samples[i + 1] : 0.0f;
        const float sample = a + (b - a) * static_cast<float>(voice.position - static_cast<double>(i));
        voice.position += voice.step;
        if (voice.fadeLeft == 0) {
            out[n] += voice.gain * sample;
            continue;
        }
        out[n] +=
            voice.gain * sample * static_cast<float>(voice.fadeLeft) / static_cast<float>(kFadeOutFrames);
        if (--voice.fadeLeft == 0) {
            return false;
        }
    }
    // A voice that ends exactly with the block is reported finished now, so it does not hold a
    // slot until the next one.
    return static_cast<std::size_t>(voice.position) < size;
}

void AudioMixer::ApplyMaster(float* out, std::size_t frames, float masterVolume) {
    const float target = std::isfinite(masterVolume) ? std::clamp(masterVolume, 0.0f, 1.0f) : 0.0f;
    if (!volumeKnown_ || frames == 0) {
        // Nothing sounded before (or nothing sounds now): the new volume holds from the first frame.
        volumeKnown_ = true;
        volume_ = target;
    }
    constexpr float kStep = 1.0f / static_cast<float>(kVolumeRampFrames);
    float gain = volume_;
    for (std::size_t n = 0; n < frames; ++n) {
        if (gain != target) {
            // Moving in small steps avoids a click when the volume changes, and min and max make
            // the gain land exactly on the target.
            gain = target > gain ? std::min(target, gain + kStep) : std::max(target, gain - kStep);
        }
        out[n] = SoftLimit(out[n] * gain);
    }
    volume_ = gain;
}

void AudioMixer::Render(float* out, std::size_t frames, float masterVolume) {
    std::fill_n(out, frames, 0.0f);
    const bool sounding = count_ > 0 || stream_;
    if (stream_) {
        stream_->Render(out, frames, outputRate_);
    }
    for (std::size_t i = count_; i-- > 0;) {
        if (!MixVoice(voices_[i], out, frames)) {
            RemoveAt(i);
        }
    }
    ApplyMaster(out, sounding ? frames : 0, masterVolume);
}

} // namespace engine
