// How loud the game is: each sound at its gain in the mix, the music of each kind of location, and
// the whole mix of a busy moment (money rain, taps, the cups paying and the music), rendered as the
// platform's output plays it. No peak reaches -1 dBFS; the music stays under the effects; the rain
// is a quiet patter. The figures are printed for people to compare (peak and RMS, in dBFS).
#include "GameFixture.h"

#include "economy/BonusManager.h"
#include "engine/AudioMixer.h"
#include "engine/AudioRecorder.h"
#include "sound/BackgroundMusic.h"
#include "sound/GameSounds.h"
#include "sound/MusicGenerator.h"
#include "sound/SoundDesigns.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using engine::Prefs;

namespace {

constexpr float kMinusOneDb = 0.8912509f;

struct Loudness {
    float peak = 0;
    float rms = 0;
};

Loudness Measure(const std::vector<float>& samples) {
    Loudness l;
    double sum = 0;
    for (float s : samples) {
        l.peak = std::max(l.peak, std::fabs(s));
        sum += static_cast<double>(s) * s;
    }
    l.rms = samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
    return l;
}

float Db(float x) {
    return x > 0 ? 20 * std::log10(x) : -INFINITY;
}

void Print(const std::string& what, Loudness l) {
    std::printf("loudness %-22s peak %7.1f dBFS  rms %7.1f dBFS\n", what.c_str(), Db(l.peak), Db(l.rms));
}

TEST(LoudnessTest, EverySoundAtItsGainPeaksUnderMinusOneDb) {
    for (const sound::SoundDesign& design : sound::Designs()) {
        const std::string name(GameSounds::Name(design.sound));
        std::vector<float> samples = design.make().samples;
        for (float& s : samples) {
            s *= design.settings.gain;
        }
        const Loudness l = Measure(samples);
        Print(name, l);
        EXPECT_LT(l.peak, kMinusOneDb) << name;
    }
}

TEST(LoudnessTest, TheMusicOfEveryKindStaysQuietUnderTheEffects) {
    for (int kind = 0; kind < sound::MusicGenerator::kKinds; ++kind) {
        sound::MusicGenerator music;
        music.SetKind(kind);
        music.SetLevel(1);
        // Two minutes, in the output's blocks.
        std::vector<float> samples(48000 * 120, 0.0f);
        for (std::size_t at = 0; at < samples.size(); at += 512) {
            music.Render(samples.data() + at, std::min<std::size_t>(512, samples.size() - at), 48000);
        }
        const Loudness l = Measure(samples);
        Print("music " + std::to_string(kind), l);
        // Heard, and well under the effects (whose peaks stand near -3 dBFS).
        EXPECT_GT(Db(l.rms), -40.0f) << kind;
        EXPECT_LT(Db(l.rms), -20.0f) << kind;
        EXPECT_LT(Db(l.peak), -8.0f) << kind;
        // A few minutes before it repeats.
        EXPECT_GE(sound::MusicGenerator::LoopSeconds(kind), 150.0) << kind;
    }
}

class MixLoudnessTest : public GameFixture {
protected:
    std::vector<float> Busy(bool withMusic) {
        engine::AudioRecording recording;
        Start([withMusic] {
            Prefs::SetInt("tutoUI", 10);
            Prefs::SetInt("tuto", 2);
            Prefs::SetInt("firstInit", 1);
            Prefs::SetInt("level", 4);
            Prefs::SetInt("levelItemshoes", 1);
            Prefs::SetFloat("moneyValueshoes", 5);
            Prefs::SetFloat("moneyNeed", 1e9f);
            Prefs::SetInt("bonusCountmoneyRain", 3);
            Prefs::SetFloat("moneyValuemoneyrain", 12);
            Prefs::SetInt("musicOff", withMusic ? 0 : 1);
        });
        BonusManager::Instance()->StartBonus("moneyRain");
        std::vector<float> mix;
        // Eight seconds of rain, a tap every quarter of a second, rendered as it plays.
        for (int frame = 0; frame < 480; ++frame) {
            if (frame % 15 == 0) {
                engine.input().PointerDown({540, 600});
            } else if (frame % 15 == 1) {
                engine.input().PointerUp({540, 600});
            }
            Frames(1);
            const std::vector<float> block = recording.recorder().Render(800);
            mix.insert(mix.end(), block.begin(), block.end());
        }
        return mix;
    }
};

TEST_F(MixLoudnessTest, ABusyMomentWithMusicPeaksUnderMinusOneDb) {
    const Loudness l = Measure(Busy(true));
    Print("mix: rain, taps, music", l);
    EXPECT_LT(l.peak, kMinusOneDb);
    EXPECT_GT(Db(l.rms), -40.0f) << "heard";
}

TEST_F(MixLoudnessTest, TheRainAloneIsAQuietPatter) {
    engine::AudioRecording recording;
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("bonusCountmoneyRain", 3);
        Prefs::SetFloat("moneyValuemoneyrain", 12);
        // A step far from full: the coins of the bills into it, no step completed.
        Prefs::SetInt("firstInit", 1);
        Prefs::SetInt("level", 5);
        Prefs::SetFloat("moneyNeed", 1e9f);
        Prefs::SetInt("musicOff", 1);
    });
    BonusManager::Instance()->StartBonus("moneyRain");
    // The booster's start, heard and gone before the rain is measured.
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        recording.recorder().Render(800);
    }
    recording.recorder().Clear();
    std::vector<float> mix;
    for (int frame = 0; frame < 360; ++frame) {
        Frames(1);
        const std::vector<float> block = recording.recorder().Render(800);
        mix.insert(mix.end(), block.begin(), block.end());
    }
    const Loudness l = Measure(mix);
    Print("money rain alone", l);
    // Pitched drops, not the throw's noise.
    std::size_t drops = 0;
    for (const engine::RecordedSound& s : recording.recorder().sounds()) {
        EXPECT_NE(s.name, "throw");
        drops += s.name == "rain" ? 1 : 0;
    }
    EXPECT_GT(drops, 20u);
    // (With each bill a throw's hiss, as it was, this rain measured -25.1 dBFS RMS, -8.2 peak.)
    EXPECT_LT(Db(l.rms), -27.0f);
    EXPECT_GT(Db(l.rms), -55.0f) << "heard";
}

} // namespace
