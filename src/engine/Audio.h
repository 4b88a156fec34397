#pragma once

// Sound: a bank of named clips, and an output that mixes them.
//
// - The game registers its sounds once (Register) and plays them by name (Play), on the main thread
//   like every engine call.
// - Where the sounds go is an installable backend, like the other device services. Until a front end
//   asks for the platform's output (UsePlatformOutput) there is none, and sounds are silent: tests,
//   benchmarks and the headless runner never open a sound device. The platform's output
//   (engine/Platform.h) opens its device at the first sound, or at the first touch, click or key where
//   the platform requires a gesture; a machine without one logs it once and plays in silence. The
//   runner and the tests install a recorder (AudioRecorder.h).
// - The master volume is AudioListener's (Services.h): 0 silences every voice at once, 1 brings them
//   back at once.
// - A sound's settings keep a sound that repeats pleasant: a slight random pitch on each start (from a
//   generator of its own: sounds never move the game's random numbers), a limit of voices of that
//   sound at once, and a shortest interval between two starts, measured in the running engine's time
//   so that the runner's fast frames count like real ones.

#include "engine/AudioClip.h"
#include "engine/AudioStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SoundSettings {
    // The sound's loudness in the mix, 0 to 1.
    float gain = 1;
    // Each start is up to this fraction higher or lower (0.05: 5 % either way).
    float pitchVariation = 0;
    // Voices of this sound at once; one more stops the oldest.
    int maxVoices = 2;
    // Seconds: a start sooner than this after the sound's last one is dropped.
    float minInterval = 0;
};

// One start of a sound, as a backend receives it.
struct SoundStart {
    std::string_view name;
    std::uint32_t sound = 0; // the sound's number in the bank
    std::shared_ptr<const AudioClip> clip;
    float gain = 1;  // the sound's gain times the caller's
    float pitch = 1; // the caller's pitch times the random variation
    int maxVoices = 1;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // A sound starts now. Called on the main thread.
    virtual void Start(const SoundStart& sound) = 0;
    // The stream to mix under the sounds from now on (null: none). Called on the main thread.
    virtual void SetStream(std::shared_ptr<AudioStream> stream) = 0;
    // The app's window is out of sight (true) or back (false): an output that keeps a device
    // running stops it, and its voices wait where they are. Called on the main thread.
    virtual void SetSuspended(bool /*suspended*/) {}
};

class Audio {
public:
    // Adds a named sound, or replaces the one of that name (its voices playing now play on).
    static void Register(std::string name, AudioClip clip, SoundSettings settings = {});
    // The same with a clip made the first time the sound is played to an output: a process that
    // plays no sound (a test, the runner's silent files) makes none.
    static void Register(std::string name, std::function<AudioClip()> make, SoundSettings settings = {});
    static bool Has(std::string_view name);
    // Plays a registered sound at `pitch` times its speed and `gain` times its loudness. An unknown
    // name is logged once; a pitch or gain that is not above 0 plays nothing.
    static void Play(std::string_view name, float pitch = 1, float gain = 1);
    // Background music: a stream mixed under every sound, by this backend and any installed later
    // (null: none). The master volume silences it with the rest.
    static void SetStream(std::shared_ptr<AudioStream> stream);
    static std::shared_ptr<AudioStream> Stream();
    // Installs a backend (null: silence) and returns the one it replaces.
    static std::shared_ptr<AudioBackend> SetBackend(std::shared_ptr<AudioBackend> backend);
    // Installs the platform's output: the desktop window and the web page call it once.
    static void UsePlatformOutput();
    // Tells the output the window went out of sight or came back (AudioBackend::SetSuspended).
    static void SetOutputSuspended(bool suspended);
};

} // namespace engine
