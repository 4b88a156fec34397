// The desktop's sound output, SDL's audio device, on a driver of the test's choosing: none at all,
// and SDL's disk driver, a real device that writes what it plays to a file.
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SineClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

using audio_test::Sine;

float Peak(const std::vector<float>& samples) {
    float peak = 0;
    for (float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

// An environment setting picks the driver, and the previous one is put back.
class SdlOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void SetDriver(const char* driver) {
        if (const char* was = std::getenv("SDL_AUDIODRIVER")) {
            previousDriver_ = was;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    void TearDown() override {
        Audio::SetBackend(nullptr); // closes the device
        if (previousDriver_) {
            setenv("SDL_AUDIODRIVER", previousDriver_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        unsetenv("SDL_DISKAUDIOFILE");
        AudioListener::SetVolume(1);
    }
    std::size_t LinesWith(const std::string& text) const {
        return static_cast<std::size_t>(
            std::count_if(Log::Lines().begin(), Log::Lines().end(),
                          [&](const LogLine& line) { return line.text.find(text) != std::string::npos; }));
    }
    std::optional<std::string> previousDriver_;
};

TEST_F(SdlOutputTest, WithoutAnAudioDeviceTheGamePlaysInSilenceAndSaysSoOnce) {
    Audio::Register("pop", *Sine(0.02f));
    SetDriver("no-such-driver");
    Audio::UsePlatformOutput();
    Audio::Play("pop");
    Audio::Play("pop");
    EXPECT_EQ(LinesWith("Sound: no audio device"), 1u);
    EXPECT_EQ(LinesWith("the game plays in silence"), 1u);
}

// SDL's disk driver is a real device that writes what it plays to a file: the desktop's whole
// output path, from Audio::Play to the samples, with the master volume on and off.
float PeakWrittenBySdl(float volume) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "tollivar-audio-test.raw";
    std::filesystem::remove(file);
    setenv("SDL_DISKAUDIOFILE", file.string().c_str(), 1);
    AudioListener::SetVolume(volume);
    Audio::Register("tone", *Sine(0.05f, 440, 0.8f));
    Audio::UsePlatformOutput();
    Audio::Play("tone");
    // Stereo floats: the tone's 2400 frames and a few blocks either side.
    const std::uintmax_t enough = (2400 + 8 * 512) * 2 * sizeof(float);
    std::error_code ec;
    for (int wait = 0; wait < 500 && std::filesystem::file_size(file, ec) < enough; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Audio::SetBackend(nullptr);
    std::ifstream in(file, std::ios::binary);
    std::vector<float> written;
    for (float sample; in.read(reinterpret_cast<char*>(&sample), sizeof sample);) {
        written.push_back(sample);
    }
    std::filesystem::remove(file);
    EXPECT_GE(written.size() * sizeof(float), enough);
    return Peak(written);
}

TEST_F(SdlOutputTest, TheDesktopDeviceOpensAtTheFirstSoundAndPlaysItUnlessMuted) {
    SetDriver("disk");
    const float heard = PeakWrittenBySdl(1);
    EXPECT_EQ(LinesWith("Sound: disk at"), 1u);
    EXPECT_NEAR(heard, 0.8f, 0.02f);
    EXPECT_EQ(PeakWrittenBySdl(0), 0.0f);
}

} // namespace
