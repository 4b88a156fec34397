#include "engine/Services.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

using namespace engine;

namespace {

class RecordingHaptics : public HapticsBackend {
public:
    void Pulse(HapticKind kind) override { pulses.push_back(kind); }
    std::vector<HapticKind> pulses;
};

// Answers from its own thread, the way a real client does, once released.
class ThreadedHttp : public HttpBackend {
public:
    // The threads use this object's members, so they must end before it does. A test that joins
    // them itself has to clear the list, since joining a thread twice throws.
    ~ThreadedHttp() override {
        for (auto& t : threads) {
            t.join();
        }
    }
    void Get(const std::string& url, const HttpLimits&, std::function<void(HttpResult)> done) override {
        urls.push_back(url);
        // The callback is copied into the thread, because the thread can still be running after
        // Get has returned.
        threads.emplace_back([done, this] {
            HttpResult r;
            r.ok = true;
            r.body = "28-02-2024/12:00:00";
            done(r);
            done(r); // a faulty backend calling twice is delivered once
            answered = true;
        });
    }
    std::vector<std::string> urls;
    std::vector<std::thread> threads;
    std::atomic<bool> answered{false};
};

class UrlRecorder : public UrlOpener {
public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        // Backends and switches outlive a test: without this reset, a test that left haptics off
        // would silence the next one.
        Haptics::SetBackend(nullptr);
        Haptics::SetEnabled(true);
        HttpClient::SetBackend(nullptr);
        SetUrlOpener(nullptr);
        AudioListener::SetVolume(1);
    }
};

TEST_F(ServicesTest, HapticsSwitchedOffSendsNoPulses) {
    auto fake = std::make_shared<RecordingHaptics>();
    Haptics::SetBackend(fake);
    Haptics::Pulse(HapticKind::Heavy);
    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::enabled());
    Haptics::Pulse(HapticKind::Failure);
    Haptics::Pulse(HapticKind::Medium);
    Haptics::SetEnabled(true);
    Haptics::Pulse(HapticKind::Warning);
    EXPECT_EQ(fake->pulses, (std::vector<HapticKind>{HapticKind::Heavy, HapticKind::Warning}));
}

TEST_F(ServicesTest, HttpAnswerArrivesOnTheMainThreadAtTheStartOfALaterFrame) {
    auto fake = std::make_shared<ThreadedHttp>();
    HttpClient::SetBackend(fake);
    Engine engine;
    int calls = 0;
    std::optional<HttpResult> got;
    std::thread::id where;
    HttpClient::Get("http://time.example/now", [&](HttpResult r) {
        ++calls;
        got = std::move(r);
        where = std::this_thread::get_id();
    });
    // Once the threads are joined, both answers have been handed over, so a count of 0 below means
    // they are held back, not merely late.
    for (auto& t : fake->threads) {
        t.join();
    }
    fake->threads.clear();
    EXPECT_EQ(calls, 0) << "never inside the call, nor from the backend's thread";
    engine.Step(0.016f);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->body, "28-02-2024/12:00:00");
    EXPECT_EQ(where, std::this_thread::get_id());
    // A second step would bring out the duplicate answer if it had been queued behind the first.
    engine.Step(0.016f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fake->urls, (std::vector<std::string>{"http://time.example/now"}));
}

TEST_F(ServicesTest, HttpAnswerAfterItsEngineIsGoneIsDropped) {
    auto fake = std::make_shared<ThreadedHttp>();
    HttpClient::SetBackend(fake);
    int calls = 0;
    {
        // The answer comes in while this engine lives, but the engine goes without a step. The
        // next engine must not inherit it.
        Engine engine;
        HttpClient::Get("http://time.example/now", [&](HttpResult) { ++calls; });
        for (auto& t : fake->threads) {
            t.join();
        }
        fake->threads.clear();
    }
    Engine next;
    next.Step(0.016f);
    EXPECT_EQ(calls, 0);
}

TEST_F(ServicesTest, OnlyWebLinksAreOpened) {
    auto opener = std::make_shared<UrlRecorder>();
    SetUrlOpener(opener);
    Application::OpenURL("https://example.org/privacy");
    Application::OpenURL("javascript:alert(1)");
    Application::OpenURL("file:///etc/passwd");
    EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://example.org/privacy"}));
    // Each refused link leaves one log line; SetUp emptied the log, so the count starts at zero.
    ASSERT_EQ(Log::Lines().size(), 2u);
}

TEST_F(ServicesTest, VolumeStaysWithinSilentAndFull) {
    AudioListener::SetVolume(0);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // Values above 1 are cut to 1, so 3 reads back as 1.
    AudioListener::SetVolume(3);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

} // namespace
