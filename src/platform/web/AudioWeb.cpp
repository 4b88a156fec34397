// The web page's sound output: Web Audio. Browsers start sound only from a player's gesture, so the
// page's first touch, click or key makes the audio context; from then on the context pulls each next
// block of the mix from here. A hidden page suspends it; a browser without Web Audio stays silent.

#include "engine/AudioMixer.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Services.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// clang-format off

// The context lives in Module.tollivarAudio. Promises from resume and suspend may be refused (a
// gesture the browser does not count): that is no error, the next gesture tries again.
EM_JS(void, tollivar_audio_arm, (), {
    var settle = function(promise) {
        if (promise && promise.catch) promise.catch(function() {});
    };
    var start = function() {
        var audio = Module.tollivarAudio;
        if (!audio) {
            var Context = window.AudioContext || window.webkitAudioContext;
            if (!Context) return;
            try {
                var context = new Context();
                // 2048 frames (about 43 ms): the main thread mixes, and a slow frame must not starve it.
                var node = context.createScriptProcessor(2048, 0, 1);
                Module["_tollivar_audio_started"](context.sampleRate);
                node.onaudioprocess = function(event) {
                    var out = event.outputBuffer.getChannelData(0);
                    var at = Module["_tollivar_audio_render"](out.length) >> 2;
                    out.set(HEAPF32.subarray(at, at + out.length));
                };
                node.connect(context.destination);
                audio = Module.tollivarAudio = {context: context, node: node};
            } catch (e) {
                return;
            }
            document.addEventListener("visibilitychange", function() {
                settle(document.hidden ? audio.context.suspend() : audio.context.resume());
            });
        }
        if (audio.context.state !== "running" && !document.hidden) settle(audio.context.resume());
    };
    // The events that count as a gesture everywhere (a touch counts when it ends).
    ["touchend", "mousedown", "keydown"].forEach(function(type) {
        window.addEventListener(type, start, true);
    });
});

// clang-format on

namespace engine::platform {

namespace {

class WebAudioOutput;
WebAudioOutput* g_output = nullptr;

class WebAudioOutput : public AudioBackend {
public:
    WebAudioOutput() {
        g_output = this;
        if (startedRate_ > 0) {
            mixer_ = std::make_unique<AudioMixer>(startedRate_);
        }
        if (!armed_) {
            armed_ = true;
            tollivar_audio_arm();
        }
    }
    ~WebAudioOutput() override {
        if (g_output == this) {
            g_output = nullptr;
        }
    }

    // Before the first gesture there is no context: a sound then is dropped rather than heard late.
    void Start(const SoundStart& sound) override {
        if (mixer_) {
            mixer_->Start({sound.clip, sound.gain, sound.pitch, sound.sound, sound.maxVoices});
        }
    }

    // Kept for the mixer the first gesture makes.
    void SetStream(std::shared_ptr<AudioStream> stream) override {
        stream_ = std::move(stream);
        if (mixer_) {
            mixer_->SetStream(stream_);
        }
    }

    void Started(int sampleRate) {
        startedRate_ = sampleRate;
        mixer_ = std::make_unique<AudioMixer>(sampleRate);
        mixer_->SetStream(stream_);
        Log::Info(logs::Sound, "Sound: Web Audio at " + std::to_string(sampleRate) + " Hz");
    }

    float* Render(std::size_t frames) {
        if (block_.size() < frames) {
            block_.resize(frames);
        }
        if (mixer_) {
            mixer_->Render(block_.data(), frames, AudioListener::volume());
        } else {
            std::fill_n(block_.data(), frames, 0.0f);
        }
        return block_.data();
    }

private:
    // The page's listeners are added once, whichever output is installed later.
    static inline bool armed_ = false;
    // The context's rate once a gesture made it.
    static inline int startedRate_ = 0;
    std::unique_ptr<AudioMixer> mixer_;
    std::shared_ptr<AudioStream> stream_;
    std::vector<float> block_;
};

} // namespace

std::shared_ptr<AudioBackend> MakeAudioOutput() {
    return std::make_shared<WebAudioOutput>();
}

} // namespace engine::platform

extern "C" EMSCRIPTEN_KEEPALIVE void tollivar_audio_started(int sampleRate) {
    if (engine::platform::g_output) {
        engine::platform::g_output->Started(sampleRate);
    }
}

// The next block of the mix; silence when no output is installed.
extern "C" EMSCRIPTEN_KEEPALIVE float* tollivar_audio_render(int frames) {
    static std::vector<float> silence;
    const auto count = static_cast<std::size_t>(frames > 0 ? frames : 0);
    if (engine::platform::g_output) {
        return engine::platform::g_output->Render(count);
    }
    silence.assign(count, 0.0f);
    return silence.data();
}
