// The desktop's sound output: SDL's audio device, opened at the first sound and mixed on SDL's audio
// thread. A machine without a device (CI, a server) logs it once and plays in silence.

#include "engine/AudioMixer.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Services.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine::platform {

namespace {

class SdlAudioOutput : public AudioBackend {
public:
    ~SdlAudioOutput() override {
        if (device_) {
            SDL_CloseAudioDevice(device_);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }

    void Start(const SoundStart& sound) override {
        if (!tried_) {
            Open();
        }
        if (!device_) {
            return;
        }
        SDL_LockAudioDevice(device_);
        mixer_->Start({sound.clip, sound.gain, sound.pitch, sound.sound, sound.maxVoices});
        SDL_UnlockAudioDevice(device_);
    }

    // Music opens the device like a first sound.
    void SetStream(std::shared_ptr<AudioStream> stream) override {
        if (!tried_) {
            Open();
        }
        if (!device_) {
            return;
        }
        SDL_LockAudioDevice(device_);
        mixer_->SetStream(std::move(stream));
        SDL_UnlockAudioDevice(device_);
    }

    // Out of sight the device stops pulling blocks: no mixing, no sound, until it is back.
    void SetSuspended(bool suspended) override {
        suspended_ = suspended;
        if (device_) {
            SDL_PauseAudioDevice(device_, suspended ? 1 : 0);
        }
    }

private:
    // About 10 ms a block at 48 kHz: short enough for a tap to be heard with its throw.
    static constexpr int kBlockFrames = 512;

    void Open() {
        tried_ = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Silent(SDL_GetError());
            return;
        }
        SDL_AudioSpec want{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kBlockFrames;
        want.callback = &SdlAudioOutput::Fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        // SDL converts the sample format; the rate, channels and block size may be the device's own.
        const SDL_AudioDeviceID device =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                    SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (device == 0) {
            Silent(SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        mixer_ = std::make_unique<AudioMixer>(have.freq);
        channels_ = std::max<int>(1, have.channels);
        mono_.assign(std::max<std::size_t>(have.samples, kBlockFrames), 0.0f);
        device_ = device;
        Log::Info(logs::Sound, "Sound: " + std::string(SDL_GetCurrentAudioDriver()) + " at " +
                                   std::to_string(have.freq) + " Hz, " + std::to_string(channels_) +
                                   " channels");
        SDL_PauseAudioDevice(device_, suspended_ ? 1 : 0);
    }

    static void Silent(const char* why) {
        Log::Info(logs::Sound,
                  std::string("Sound: no audio device (") + why + "): the game plays in silence");
    }

    // SDL's audio thread: the mix, the same on the first two channels, silence on any others.
    static void Fill(void* userdata, Uint8* stream, int length) {
        auto& self = *static_cast<SdlAudioOutput*>(userdata);
        auto* out = reinterpret_cast<float*>(stream);
        const auto channels = static_cast<std::size_t>(self.channels_);
        const std::size_t frames = static_cast<std::size_t>(length) / (sizeof(float) * channels);
        const float volume = AudioListener::volume();
        for (std::size_t done = 0; done < frames;) {
            const std::size_t n = std::min(frames - done, self.mono_.size());
            self.mixer_->Render(self.mono_.data(), n, volume);
            for (std::size_t i = 0; i < n; ++i) {
                float* frame = out + (done + i) * channels;
                for (std::size_t c = 0; c < channels; ++c) {
                    frame[c] = c < 2 ? self.mono_[i] : 0.0f;
                }
            }
            done += n;
        }
    }

    SDL_AudioDeviceID device_ = 0;
    bool tried_ = false;
    bool suspended_ = false;
    int channels_ = 2;
    std::unique_ptr<AudioMixer> mixer_;
    std::vector<float> mono_;
};

} // namespace

std::shared_ptr<AudioBackend> MakeAudioOutput() {
    return std::make_shared<SdlAudioOutput>();
}

} // namespace engine::platform
