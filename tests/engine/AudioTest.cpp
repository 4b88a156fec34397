#include "engine/AudioMixer.h"
#include "engine/AudioRecorder.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/SineClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;

namespace {

using audio_test::Sine;

// A constant level makes a mix easy to predict: two voices at 0.25 with gain 1 give 0.5 in each
// frame.
std::shared_ptr<const AudioClip> Flat(std::size_t samples, float level) {
    AudioClip clip;
    clip.samples.assign(samples, level);
    return std::make_shared<const AudioClip>(std::move(clip));
}

// Rendering moves the voices on, so two calls in a row return successive stretches of the sound,
// not the same one twice.
std::vector<float> Block(AudioMixer& mixer, std::size_t frames, float volume) {
    std::vector<float> out(frames);
    mixer.Render(out.data(), frames, volume);
    return out;
}

// Returns 0 when from is at or past the end, so a check for silence needs a block longer than
// from.
float Peak(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        peak = std::max(peak, std::fabs(samples[i]));
    }
    return peak;
}

// Frames a voice plays before it ends.
std::size_t PlayedFrames(AudioMixer& mixer) {
    // One frame at a time gives an exact count, and the cap ends the loop if a voice never
    // finishes.
    std::size_t frames = 0;
    while (mixer.voiceCount() > 0 && frames < 1'000'000) {
        Block(mixer, 1, 1);
        ++frames;
    }
    return frames;
}

// Must be larger than kVolumeRampFrames, since the mute test compares what lies beyond the ramp.
constexpr std::size_t kBlock = 512;

// The voices play on while muted: unmuted, the mix is again exactly the one never muted.
TEST(AudioMixerTest, AMutedMixIsSilenceAndUnmutingBringsTheVoicesBackAtOnce) {
    AudioMixer heard, muted;
    for (AudioMixer* m : {&heard, &muted}) {
        m->Start({Sine(0.5f), 1, 1, 0, 1});
        m->Start({Sine(0.5f, 660), 0.8f, 1, 1, 1});
    }
    // One block at full volume puts both mixers at the same place in their clips and gives the
    // later mute a volume to ramp down from.
    EXPECT_EQ(Block(heard, kBlock, 1), Block(muted, kBlock, 1));

    const std::vector<float> reference = Block(heard, kBlock, 1);
    const std::vector<float> silent = Block(muted, kBlock, 0);
    EXPECT_GT(Peak(reference), 0.3f);
    EXPECT_EQ(Peak(silent, AudioMixer::kVolumeRampFrames), 0.0f) << "silent within the ramp";
    for (std::size_t i = 0; i < AudioMixer::kVolumeRampFrames; ++i) {
        // The ramp may only shrink a sample, never enlarge it; the small margin allows for
        // rounding.
        EXPECT_LE(std::fabs(silent[i]), std::fabs(reference[i]) + 1e-6f) << i;
    }

    const std::vector<float> back = Block(muted, kBlock, 1);
    const std::vector<float> again = Block(heard, kBlock, 1);
    // The volume climbs back during the first kVolumeRampFrames samples, so only the rest can
    // match exactly. It matches because the muted voices moved on by a whole block, as the heard
    // ones did.
    EXPECT_EQ(std::vector<float>(back.begin() + AudioMixer::kVolumeRampFrames, back.end()),
              std::vector<float>(again.begin() + AudioMixer::kVolumeRampFrames, again.end()));

    // A mixer muted from its first sound has no earlier volume to ramp down from.
    AudioMixer fresh;
    fresh.Start({Sine(0.1f), 1, 1, 0, 1});
    EXPECT_EQ(Peak(Block(fresh, kBlock, 0)), 0.0f);
}

// Both voices of sound 7 are allowed by its limit of 2, so the third start must push one out. That
// one still counts in voiceCount until its fade has ended.
TEST(AudioMixerTest, ASoundPastItsLimitFadesOutItsOldestVoice) {
    AudioMixer mixer;
    const auto clip = Flat(48000, 0.25f);
    mixer.Start({clip, 1, 1, 7, 2});
    mixer.Start({clip, 1, 1, 7, 2});
    EXPECT_EQ(Block(mixer, 1, 1)[0], 0.5f);
    mixer.Start({clip, 1, 1, 7, 2});
    EXPECT_EQ(mixer.voiceCount(), 3u) << "the oldest fades out";
    const std::vector<float> fading = Block(mixer, AudioMixer::kFadeOutFrames, 1);
    // The clip is constant, so a change in the sum comes from the fade alone, and each sample may
    // be at most the one before it.
    for (std::size_t i = 1; i < fading.size(); ++i) {
        EXPECT_LE(fading[i], fading[i - 1]) << "a fade, not a cut, at " << i;
    }
    EXPECT_EQ(mixer.voiceCount(), 2u);
    EXPECT_EQ(Block(mixer, 1, 1)[0], 0.5f);

    // Other sounds have limits of their own, and all of them together at most kMaxVoices.
    for (std::uint32_t sound = 0; sound < 40; ++sound) {
        // Each start has a sound number of its own and stays below its limit of 4, so here only
        // the overall cap can remove voices.
        mixer.Start({clip, 0.01f, 1, 100 + sound, 4});
    }
    Block(mixer, AudioMixer::kFadeOutFrames, 1);
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxVoices);
}

// Expected frames are 4800 samples / pitch * outputRate / 48000: pitch 2 at 48000 gives 2400, and
// pitch 1 at 44100 gives 4410. One frame of slack covers the rounding of fractional steps.
TEST(AudioMixerTest, PitchAndTheOutputRateSetHowFastAClipPlays) {
    struct Case {
        int outputRate;
        float pitch;
        std::size_t frames;
    } cases[] = {{48000, 1, 4800}, {48000, 2, 2400}, {48000, 0.5f, 9600}, {24000, 1, 2400}, {44100, 1, 4410}};
    for (const Case& c : cases) {
        AudioMixer mixer(c.outputRate);
        mixer.Start({Sine(0.1f), 1, c.pitch, 0, 1});
        EXPECT_NEAR(static_cast<double>(PlayedFrames(mixer)), static_cast<double>(c.frames), 1.0)
            << c.outputRate << " Hz at pitch " << c.pitch;
    }
}

TEST(AudioMixerTest, ManyLoudVoicesAreSqueezedBelowMinusOneDb) {
    AudioMixer mixer;
    for (std::uint32_t sound = 0; sound < AudioMixer::kMaxVoices; ++sound) {
        mixer.Start({Flat(4800, 0.9f), 1, 1, sound, 1});
    }
    const float level = Block(mixer, 1, 1)[0];
    EXPECT_LE(level, AudioMixer::kCeiling);
    EXPECT_LT(level, 0.8912509f) << "-1 dBFS";
    EXPECT_GT(level, AudioMixer::kCeiling - 0.01f);
    // A quiet mix passes untouched.
    AudioMixer quiet;
    quiet.Start({Flat(4800, 0.5f), 1, 1, 0, 1});
    EXPECT_FLOAT_EQ(Block(quiet, 1, 1)[0], 0.5f);
}

// A stream (the music) sounds under the voices, through the master volume, until it is taken away.
TEST(AudioMixerTest, AStreamIsMixedUnderTheVoicesAndMutedWithThem) {
    struct Steady : engine::AudioStream {
        void Render(float* out, std::size_t frames, int) override {
            for (std::size_t i = 0; i < frames; ++i) {
                out[i] += 0.25f;
            }
            rendered += frames;
        }
        std::size_t rendered = 0;
    };
    auto stream = std::make_shared<Steady>();
    AudioMixer mixer;
    mixer.SetStream(stream);
    EXPECT_FLOAT_EQ(Block(mixer, 8, 1)[7], 0.25f);
    mixer.Start({Flat(4800, 0.25f), 1, 1, 0, 1});
    EXPECT_FLOAT_EQ(Block(mixer, 8, 1)[7], 0.5f);
    EXPECT_EQ(Peak(Block(mixer, kBlock, 0), AudioMixer::kVolumeRampFrames), 0.0f);
    mixer.SetStream(nullptr);
    const std::size_t before = stream->rendered;
    EXPECT_FLOAT_EQ(Block(mixer, kBlock, 1).back(), 0.25f);
    EXPECT_EQ(stream->rendered, before);
}

TEST(AudioMixerTest, StartsThatCannotSoundPlayNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // NaN is listed for gain and pitch because every ordered comparison with it is false, so a
    // bare test for "zero or less" would let it through.
    const VoiceStart starts[] = {{nullptr, 1, 1, 0, 1},      {Flat(0, 1), 1, 1, 0, 1},
                                 {Sine(0.1f), 1, 0, 0, 1},   {Sine(0.1f), 1, nan, 0, 1},
                                 {Sine(0.1f), 1, inf, 0, 1}, {Sine(0.1f), 0, 1, 0, 1},
                                 {Sine(0.1f), -1, 1, 0, 1},  {Sine(0.1f), nan, 1, 0, 1}};
    for (const VoiceStart& start : starts) {
        AudioMixer mixer;
        mixer.Start(start);
        EXPECT_EQ(mixer.voiceCount(), 0u) << "gain " << start.gain << ", pitch " << start.pitch;
    }
}

// Gives each test an empty log and a recorder of its own. The listener's volume is global and
// outlives the test, so TearDown sets it back to 1.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override { AudioListener::SetVolume(1); }

    std::size_t LinesWith(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(Log::Lines().begin(), Log::Lines().end(),
                          [&](const LogLine& line) { return line.text.find(text) != std::string::npos; }));
    }

    AudioRecording recording;
};

TEST_F(AudioTest, PlayGivesTheBackendTheSoundsGainAndAVariedPitchWithoutTouchingTheGamesRandom) {
    Audio::Register("rustle", *Sine(0.05f), {.gain = 0.5f, .pitchVariation = 0.1f, .maxVoices = 3});
    Random::InitState(11);
    // The draw a game would get next is taken first, then the seed is set again. If Play used the
    // same generator, the later draw would differ.
    const float expected = Random::value();
    Random::InitState(11);
    for (int i = 0; i < 100; ++i) {
        Audio::Play("rustle", 2, 0.5f);
    }
    EXPECT_EQ(Random::value(), expected);
    const auto& sounds = recording.recorder().sounds();
    // All 100 requests arrive although maxVoices is 3, so that limit is not applied before the
    // backend.
    ASSERT_EQ(sounds.size(), 100u);
    float lowest = 10, highest = 0;
    for (const RecordedSound& s : sounds) {
        EXPECT_EQ(s.name, "rustle");
        // The sound's gain 0.5 times the requested volume 0.5.
        EXPECT_FLOAT_EQ(s.gain, 0.25f);
        lowest = std::min(lowest, s.pitch);
        highest = std::max(highest, s.pitch);
    }
    // Pitch 2 with a variation of 0.1 may run from 1.8 to 2.2, a width of 0.4; the last check
    // wants more than half of it used.
    EXPECT_GE(lowest, 1.8f);
    EXPECT_LE(highest, 2.2f);
    EXPECT_GT(highest - lowest, 0.2f) << "the pitch varies over its range";
}

TEST_F(AudioTest, UnknownOrInaudibleRequestsPlayNothingAndAnUnknownNameIsLoggedOnce) {
    Audio::Register("pop", *Sine(0.02f));
    Audio::Play("nosuchsound");
    Audio::Play("nosuchsound");
    // The three requests for a known sound fail on pitch 0, pitch NaN and volume 0 in turn.
    Audio::Play("pop", 0);
    Audio::Play("pop", std::numeric_limits<float>::quiet_NaN());
    Audio::Play("pop", 1, 0);
    EXPECT_TRUE(recording.recorder().sounds().empty());
    EXPECT_EQ(LinesWith("Sound: no sound is named \"nosuchsound\""), 1u);
}

// The shortest interval is counted in the running engine's time, so fast frames count like real
// ones; each engine keeps its own.
TEST_F(AudioTest, ASoundStartsAgainOnlyAfterItsShortestInterval) {
    Audio::Register("tick", *Sine(0.02f), {.minInterval = 0.1f});
    const auto count = [&] { return recording.recorder().sounds().size(); };
    {
        Engine engine;
        Audio::Play("tick");
        Audio::Play("tick");
        EXPECT_EQ(count(), 1u);
        engine.Step(0.05f);
        Audio::Play("tick");
        EXPECT_EQ(count(), 1u);
        engine.Step(0.06f);
        Audio::Play("tick");
        EXPECT_EQ(count(), 2u);
    }
    Engine next;
    Audio::Play("tick");
    EXPECT_EQ(count(), 3u);
}

} // namespace
