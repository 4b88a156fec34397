#include "GameFixture.h"

#include "engine/AudioRecorder.h"
#include "engine/Services.h"
#include "sound/BackgroundMusic.h"
#include "sound/GameSounds.h"
#include "sound/SoundDesigns.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

using engine::Prefs;

namespace {

class SoundTest : public GameFixture {
protected:
    // The listener volume is static and would outlast the test, so a muted case has to put it back
    // to 1 before the next one runs.
    void TearDown() override {
        engine::AudioListener::SetVolume(1);
        GameFixture::TearDown();
    }
    // Press and release fall on separate frames, so the game gets a frame with the finger down
    // before it sees it lifted.
    void Tap(engine::Vector2 at) {
        engine.input().PointerDown(at);
        Frames(1);
        engine.input().PointerUp(at);
        Frames(1);
    }
    const std::vector<engine::RecordedSound>& Heard() { return recording.recorder().sounds(); }

    // As a member it exists before SetUp and until after TearDown, so it spans everything a test
    // starts.
    engine::AudioRecording recording;
};

struct VolumeCase {
    // Empty means the key is never written, which must sound the same as a stored 0.
    std::optional<int> vol;
    bool audible;
};

std::string VolText(const VolumeCase& c) {
    return c.vol ? std::to_string(*c.vol) : "Absent";
}

class VolumeTest : public SoundTest, public ::testing::WithParamInterface<VolumeCase> {};

// "Vol" 1 mutes the game from its start: the throw is still asked for, and mixed as silence.
TEST_P(VolumeTest, AMutedGameMixesSilence) {
    const VolumeCase c = GetParam();
    Start([&] {
        Prefs::SetInt("tutoUI", 10);
        if (c.vol) {
            Prefs::SetInt("Vol", *c.vol);
        }
    });
    Tap({540, 400});
    ASSERT_FALSE(Heard().empty());
    EXPECT_EQ(Heard().front().name, "throw");
    float peak = 0;
    // The sound must be rendered to tell mute from play, since the recorder lists the throw in
    // both cases.
    for (float sample : recording.recorder().Render(4800)) {
        peak = std::max(peak, std::fabs(sample));
    }
    if (c.audible) {
        EXPECT_GT(peak, 0.05f) << "Vol " << VolText(c);
    } else {
        EXPECT_EQ(peak, 0.0f) << "Vol " << VolText(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Vol, VolumeTest,
                         ::testing::Values(VolumeCase{std::nullopt, true}, VolumeCase{0, true},
                                           VolumeCase{1, false}),
                         [](const ::testing::TestParamInfo<VolumeCase>& test) {
                             return "Vol" + VolText(test.param);
                         });

// Each bill into the step rings a note higher up the scale; the one that reaches the goal sounds
// the step instead.
TEST_F(SoundTest, TheCoinClimbsAScaleAsTheStepFills) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetFloat("moneyValue", 20);
    });
    std::vector<float> coins;
    // Five taps give four coins and then the step.
    for (int i = 0; i < 5; ++i) {
        Tap({540, 400});
        Seconds(0.1f);
    }
    for (const engine::RecordedSound& s : Heard()) {
        if (s.name == "coin") {
            coins.push_back(s.pitch);
        }
    }
    // Semitones above the unshifted pitch; a rise of n is a ratio of 2^(n/12), so 7 gives about
    // 1.498. The 0.02 tolerance is well under the gap to a neighbouring semitone.
    const float semitones[] = {2, 4, 7, 9};
    ASSERT_EQ(coins.size(), std::size(semitones));
    for (std::size_t i = 0; i < coins.size(); ++i) {
        EXPECT_NEAR(coins[i], std::exp2(semitones[i] / 12), 0.02f) << "coin " << i;
    }
    EXPECT_EQ(Heard().back().name, "step");
}

struct MusicCase {
    const char* name;
    int vol;                    // the header's sound switch
    int musicOff;               // the settings' music switch
    std::optional<float> level; // the settings' music level (absent: the default)
    bool heard;
};

class MusicTest : public SoundTest, public ::testing::WithParamInterface<MusicCase> {};

// The game scene plays its music under everything, as the settings and the header's switch say.
TEST_P(MusicTest, TheMusicPlaysAsTheSwitchesSay) {
    const MusicCase c = GetParam();
    Start([&] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("Vol", c.vol);
        Prefs::SetInt("musicOff", c.musicOff);
        if (c.level) {
            Prefs::SetFloat("musicLevel", *c.level);
        }
    });
    // Half a second for the level to settle, then a second heard with no sound played.
    recording.recorder().Render(24000);
    std::vector<float> second = recording.recorder().Render(48000);
    double sum = 0;
    for (float s : second) {
        sum += static_cast<double>(s) * s;
    }
    const double rms = std::sqrt(sum / static_cast<double>(second.size()));
    EXPECT_TRUE(Heard().empty());
    if (c.heard) {
        EXPECT_GT(rms, 0.003) << c.name;
    } else {
        EXPECT_LT(rms, 1e-6) << c.name;
    }
    EXPECT_EQ(BackgroundMusic::SavedLevel(),
              c.musicOff == 1 ? 0.0f : c.level.value_or(BackgroundMusic::kDefaultLevel));
}

INSTANTIATE_TEST_SUITE_P(Switches, MusicTest,
                         ::testing::Values(MusicCase{"On", 0, 0, std::nullopt, true},
                                           MusicCase{"Quiet", 0, 0, 0.2f, true},
                                           MusicCase{"LevelZero", 0, 0, 0.0f, false},
                                           MusicCase{"MusicOff", 0, 1, std::nullopt, false},
                                           MusicCase{"SoundOff", 1, 0, std::nullopt, false}),
                         [](const ::testing::TestParamInfo<MusicCase>& test) { return test.param.name; });

// Every sound is short, starts and ends in silence (no click), stays below full scale and has a
// name of its own in the bank.
TEST_F(SoundTest, EverySoundIsShortCleanAndRegistered) {
    Start();
    std::set<std::string_view> names;
    for (const sound::SoundDesign& design : sound::Designs()) {
        const std::string_view name = GameSounds::Name(design.sound);
        const engine::AudioClip clip = design.make();
        // Stops here on an empty clip, because front() and back() below need a sample.
        ASSERT_FALSE(clip.samples.empty()) << name;
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        EXPECT_TRUE(engine::Audio::Has(name)) << name;
        EXPECT_GE(clip.seconds(), 0.03) << name;
        EXPECT_LE(clip.seconds(), 1.5) << name;
        EXPECT_LT(std::fabs(clip.samples.front()), 1e-3f) << name;
        EXPECT_LT(std::fabs(clip.samples.back()), 1e-3f) << name;
        float peak = 0;
        for (float sample : clip.samples) {
            peak = std::max(peak, std::fabs(sample));
        }
        EXPECT_LE(peak, 0.9f + 1e-4f) << name;
        EXPECT_GT(design.settings.gain, 0.0f) << name;
        EXPECT_LE(design.settings.gain, 1.0f) << name;
    }
    // Counts on Button being the last GameSound and on values running from 0; a sound added after
    // it needs this line changed.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(GameSound::Button) + 1);
}

} // namespace
