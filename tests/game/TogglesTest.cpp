// The sound and vibration buttons on the real scene, touched where they are drawn: the picture they
// show, the key they write, the volume and haptics switches, and the pulse a switch back on gives.
#include "GameFixture.h"

#include "engine/Input.h"
#include "engine/Services.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <string>
#include <vector>

using engine::Prefs;

namespace {

class RecordingHaptics : public engine::HapticsBackend {
public:
    void Pulse(engine::HapticKind kind) override { pulses.push_back(kind); }
    std::vector<engine::HapticKind> pulses;
};

class TogglesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        previous = engine::Haptics::SetBackend(haptics);
        // Switches belong to the device: each case starts from the same one, neither full nor off.
        engine::AudioListener::SetVolume(0.5f);
        engine::Haptics::SetEnabled(true);
    }
    void TearDown() override {
        engine::Haptics::SetBackend(previous);
        engine::Haptics::SetEnabled(true);
        engine::AudioListener::SetVolume(1);
        GameFixture::TearDown();
    }
    void StartWith(const char* key, int value) {
        Start([&] {
            Prefs::SetInt("tutoUI", 10);
            Prefs::SetInt(key, value);
        });
    }
    std::string Picture(const char* path) {
        auto* image = Object(path).GetComponent<engine::Image>();
        return image && image->sprite ? image->sprite->name : "";
    }

    std::shared_ptr<RecordingHaptics> haptics = std::make_shared<RecordingHaptics>();
    std::shared_ptr<engine::HapticsBackend> previous;
};

// One stored value of a toggle: what it shows and switches on the first frame, and after one touch.
// A value other than 0 or 1 leaves the picture the scene gave it and both switches as they were.
struct Toggle {
    const char* button;
    const char* key;
    int stored;
    const char* shown;
    bool on;
    const char* shownAfter;
    int storedAfter;
    bool onAfter;
};

class ToggleCase : public TogglesTest, public ::testing::WithParamInterface<Toggle> {
protected:
    bool On(const Toggle& t) const {
        return std::string(t.key) == "Vol" ? engine::AudioListener::volume() == 1
                                           : engine::Haptics::enabled();
    }
    bool Untouched(const Toggle& t) const {
        return std::string(t.key) == "Vol" ? engine::AudioListener::volume() == 0.5f
                                           : engine::Haptics::enabled();
    }
};

TEST_P(ToggleCase, ShowsAndSwitchesTheStoredState) {
    const Toggle& t = GetParam();
    const std::string path = std::string("Canvas/Settings/") + t.button;
    StartWith(t.key, t.stored);
    EXPECT_EQ(Picture(path.c_str()), t.shown);
    const bool odd = t.stored != 0 && t.stored != 1;
    EXPECT_TRUE(odd ? Untouched(t) : On(t) == t.on);
    haptics->pulses.clear();
    Tap(CentreOf(path.c_str()));
    EXPECT_EQ(Picture(path.c_str()), t.shownAfter);
    EXPECT_EQ(Prefs::GetInt(t.key), t.storedAfter);
    EXPECT_TRUE(odd ? Untouched(t) : On(t) == t.onAfter);
    // Haptics switched back on greet the player with one warning pulse. (The touch also throws a
    // bill, with its own medium pulse, as every touch on the stage does.)
    const bool greeted = std::string(t.key) == "Vib" && t.stored == 1;
    EXPECT_EQ(std::count(haptics->pulses.begin(), haptics->pulses.end(), engine::HapticKind::Warning),
              greeted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ToggleCase,
    ::testing::Values(Toggle{"Volume", "Vol", 0, "SoundOn", true, "SoundOff", 1, false},
                      Toggle{"Volume", "Vol", 1, "SoundOff", false, "SoundOn", 0, true},
                      Toggle{"Volume", "Vol", 7, "SoundOn", false, "SoundOn", 7, false},
                      Toggle{"Iphone", "Vib", 0, "VibrationOn", true, "VibrationOff", 1, false},
                      Toggle{"Iphone", "Vib", 1, "VibrationOff", false, "VibrationOn", 0, true},
                      Toggle{"Iphone", "Vib", -1, "VibrationOn", false, "VibrationOn", -1, false}),
    [](const ::testing::TestParamInfo<Toggle>& named) {
        const int v = named.param.stored;
        return std::string(named.param.key) + (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v);
    });

} // namespace
