#include "engine/Audio.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

namespace engine {

namespace {

struct Sound {
    std::string name;
    std::shared_ptr<const AudioClip> clip; // null until made
    std::function<AudioClip()> make;
    SoundSettings settings;
};

// Main thread only, like every engine call; the backends hand clips to their own threads.
struct Bank {
    std::vector<Sound> sounds;
    std::map<std::string, std::uint32_t, std::less<>> byName;
    std::set<std::string, std::less<>> reportedUnknown;
    std::shared_ptr<AudioBackend> backend;
    std::shared_ptr<AudioStream> stream;
    // The pitch variation's own generator (xorshift64), so that sounds never draw from engine::Random.
    std::uint64_t noise = 0x9E3779B97F4A7C15ull;
};

Bank& B() {
    static Bank bank;
    return bank;
}

// When each sound last started, in the time of the engine that played it.
struct SoundTimes : EngineState {
    std::vector<double> lastStart;
};

float NextUnit(std::uint64_t& state) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
    return static_cast<float>(state >> 40) / static_cast<float>(1u << 24);
}

bool DueAgain(std::uint32_t sound, float minInterval) {
    Engine* engine = Engine::TryCurrent();
    if (!engine || !(minInterval > 0)) {
        return true;
    }
    std::vector<double>& last = engine->State<SoundTimes>().lastStart;
    if (last.size() <= sound) {
        // Minus infinity makes the first start of a sound pass whatever its interval is.
        last.resize(sound + 1, -std::numeric_limits<double>::infinity());
    }
    const double now = engine->clock().unscaledTime;
    // A dropped start leaves the stored time alone. With an interval of 0.1, starts at 0, 0.06 and
    // 0.12 play the first and the third.
    if (now - last[sound] < minInterval) {
        return false;
    }
    last[sound] = now;
    return true;
}

// The sound of that name, added empty when there is none.
Sound& EntryFor(std::string name) {
    Bank& bank = B();
    if (auto it = bank.byName.find(name); it != bank.byName.end()) {
        return bank.sounds[it->second];
    }
    // The number is the size before the push. The name is copied here because the next line moves
    // it away.
    bank.byName.emplace(name, static_cast<std::uint32_t>(bank.sounds.size()));
    bank.sounds.push_back(Sound{std::move(name), nullptr, nullptr, {}});
    return bank.sounds.back();
}

} // namespace

void Audio::Register(std::string name, AudioClip clip, SoundSettings settings) {
    Sound& sound = EntryFor(std::move(name));
    sound.clip = std::make_shared<const AudioClip>(std::move(clip));
    sound.make = nullptr;
    sound.settings = settings;
}

void Audio::Register(std::string name, std::function<AudioClip()> make, SoundSettings settings) {
    Sound& sound = EntryFor(std::move(name));
    // Dropping the old clip makes the next Play call the new maker; a start already handed out
    // shares ownership of its own clip.
    sound.clip = nullptr;
    sound.make = std::move(make);
    sound.settings = settings;
}

bool Audio::Has(std::string_view name) {
    return B().byName.count(name) > 0;
}

void Audio::Play(std::string_view name, float pitch, float gain) {
    Bank& bank = B();
    auto it = bank.byName.find(name);
    if (it == bank.byName.end()) {
        if (bank.reportedUnknown.emplace(name).second) {
            Log::Error(logs::Sound, "Sound: no sound is named \"" + std::string(name) + "\"");
        }
        return;
    }
    if (!bank.backend || !std::isfinite(pitch) || !std::isfinite(gain) || pitch <= 0 || gain <= 0) {
        return;
    }
    Sound& sound = bank.sounds[it->second];
    if (!DueAgain(it->second, sound.settings.minInterval)) {
        return;
    }
    if (!sound.clip) {
        sound.clip = std::make_shared<const AudioClip>(sound.make ? sound.make() : AudioClip{});
    }
    const float variation = std::clamp(sound.settings.pitchVariation, 0.0f, 0.5f);
    SoundStart start;
    start.name = sound.name;
    start.sound = it->second;
    start.clip = sound.clip;
    start.gain = gain * std::clamp(sound.settings.gain, 0.0f, 1.0f);
    start.pitch = pitch * (1 + variation * (2 * NextUnit(bank.noise) - 1));
    start.maxVoices = sound.settings.maxVoices;
    // The backend may replace itself (a test's recorder scope ending): keep it alive for the call.
    std::shared_ptr<AudioBackend> backend = bank.backend;
    backend->Start(start);
}

std::shared_ptr<AudioBackend> Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
    std::shared_ptr<AudioBackend> previous = std::move(B().backend);
    B().backend = std::move(backend);
    if (B().backend && B().stream) {
        B().backend->SetStream(B().stream);
    }
    return previous;
}

void Audio::SetStream(std::shared_ptr<AudioStream> stream) {
    B().stream = std::move(stream);
    if (std::shared_ptr<AudioBackend> backend = B().backend) {
        backend->SetStream(B().stream);
    }
}

std::shared_ptr<AudioStream> Audio::Stream() {
    return B().stream;
}

void Audio::UsePlatformOutput() {
    SetBackend(platform::MakeAudioOutput());
}

void Audio::SetOutputSuspended(bool suspended) {
    if (B().backend) {
        B().backend->SetSuspended(suspended);
    }
}

} // namespace engine
