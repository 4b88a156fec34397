// The network clock with the real HTTP client against real servers on loopback: the game's own
// server, and a scripted one that answers badly in every way it can. Whatever comes back, a frame
// never waits for it, nothing crashes, and the clock ends as its failure rules say.
#include "SimDevice.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "scenes/GameScenes.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// Runs the game scene's network clock over real HTTP and judges it only by the log lines and
// stored keys it leaves. The fixture gives a scripted server one reply per path; each check builds
// a fresh scene, steps frames until the expected ending appears, then compares the keys. The last
// test instead spawns the game's server as a child process and learns its address from the child's
// output. The log and the keys are reached through static calls and shared by the whole process,
// so each scene must set them up before it loads.
extern char** environ;

namespace {

using testsupport::ScriptedReply;
using namespace std::chrono_literals;

// Searches everything logged since the last clear. The exact form is needed for "Error", which
// would otherwise also match the clock's "Error. Check internet connection!".
bool Logged(std::string_view text, bool exact = false) {
    for (const auto& line : engine::Log::Lines()) {
        if (exact ? line.text == text : line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The scene "Game" asking `url` for the time, after a reference of day 12 at 09:00:00.
class Clock {
public:
    explicit Clock(const std::string& url) : device_(url) {
        engine::Log::SetEcho(false);
        // Without this, a line left by the previous reply could end the next wait on its first
        // frame.
        engine::Log::Clear();
        engine::Prefs::SetInt("firstTime", 1);
        engine::Prefs::SetInt("startDaily", 1);
        engine::Prefs::SetInt("currentDay", 12);
        engine::Prefs::SetFloat("currentTimeHours", 9);
        // The keys above must be stored before the scene loads and starts asking. If registering
        // or loading fails, RunUntil returns false at once instead of stepping an engine without
        // its scene.
        ok_ = scenes::RegisterGameScenes(engine_) && engine_.LoadScene(scenes::kGameScene);
    }
    // Frames until `done` holds (or 4 s pass); false when it never did.
    bool RunUntil(const std::function<bool()>& done) {
        // The deadline is in real time because the reply comes over a real socket, while each step
        // moves the game on by a fixed 1/60 s. The short sleep between steps leaves the server
        // time to answer.
        const auto deadline = std::chrono::steady_clock::now() + 4s;
        while (ok_ && std::chrono::steady_clock::now() < deadline) {
            engine_.Step(1 / 60.0f);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

private:
    // Declared before the engine so that it is built first and destroyed last: the engine never
    // outlives the device.
    sim::SimDevice device_;
    engine::Engine engine_;
    bool ok_ = false;
};

// How far a reply gets. The date is applied before the time is read, so a good date with a bad
// time still moves the day from 12 to 13, while a bad date leaves every key alone.
enum class Outcome { Nothing, DayOnly, Reading };

class RealServerClockTest : public ::testing::Test {
protected:
    // The limits are set through a static call, not on one client, so they would stay in force for
    // later tests if TearDown did not put the defaults back.
    void SetUp() override { engine::HttpClient::SetLimits(engine::HttpLimits{0.5f, 0.8f, 1024}); }
    void TearDown() override { engine::HttpClient::SetLimits(engine::HttpLimits{}); }

    // Plays one reply and says what is wrong with how the clock ended, or "".
    std::string Check(const std::string& path, Outcome expected) {
        Clock clock(server.Url(path));
        using engine::Prefs;
        // The wait watches the log because a refused reply may change no key at all. Nothing
        // accepts either failure line. Reading also needs the hour to be 10, since the stored
        // reference starts at 9.
        const bool ended = clock.RunUntil([&] {
            switch (expected) {
            case Outcome::Nothing:
                return Logged("Error", true) || Logged("the reading stops here");
            case Outcome::DayOnly:
                return Logged("the reading stops here");
            case Outcome::Reading:
                return Logged("SaveTime", true) && Prefs::GetFloat("currentTimeHours") == 10.0f;
            }
            return false;
        });
        // A reply that ends in another way than expected mostly shows up here, after the full 4 s,
        // because its own log line is not the one waited for.
        if (!ended) {
            return "the clock never ended as expected";
        }
        const int day = Prefs::GetInt("currentDay");
        // Both keys must exist for a reading to count as made. The first two outcomes therefore
        // depend on a case starting without them.
        const bool read = Prefs::HasKey("endTimeHours") && Prefs::HasKey("totalHours");
        if (expected == Outcome::Nothing && (day != 12 || read)) {
            return "keys changed: day " + std::to_string(day);
        }
        if (expected == Outcome::DayOnly && (day != 13 || read)) {
            return "expected only the day moved, day " + std::to_string(day);
        }
        // From the reference at 09:00:00 to the reply's 10:00:00 is exactly one hour.
        if (expected == Outcome::Reading && (day != 13 || Prefs::GetFloat("totalHours") != 1.0f)) {
            return "expected one hour away on day 13";
        }
        return "";
    }

    testsupport::ScriptedServer server;
};

TEST_F(RealServerClockTest, EveryPrefixOfAGoodReplyEndsAsTheFailureRulesSay) {
    const std::string good = "12-13-2024/10:00:00";
    // The bound is inclusive, so the empty reply and the whole 19 characters are both played.
    // Length 11 ends with the slash, which is what completes the date: one character less and even
    // the day stays.
    for (std::size_t length = 0; length <= good.size(); ++length) {
        const std::string reply = good.substr(0, length);
        server.Route("/p" + std::to_string(length), ScriptedReply::Http(reply));
        // Up to "12-13-2024" there is no time; up to "10:00:" no seconds; "10:00:0" is a time.
        const Outcome expected = length < 11   ? Outcome::Nothing
                                 : length < 18 ? Outcome::DayOnly
                                               : Outcome::Reading;
        EXPECT_EQ(Check("/p" + std::to_string(length), expected), "") << '"' << reply << '"';
    }
}

// A good body does not help under a 404 or 503 status, and a body cut after 8 of its 19 promised
// bytes is not read in part. One redirect is followed to a normal reading, while an endless one
// must still end as a failure within the wait.
TEST_F(RealServerClockTest, BadRepliesAndBadServersChangeNothingTheyShouldNot) {
    const struct {
        const char* path;
        ScriptedReply reply;
        Outcome expected;
    } cases[] = {
        {"/empty", ScriptedReply::Http(""), Outcome::Nothing},
        {"/separators", ScriptedReply::Http("12.13.2024 10:00:00"), Outcome::Nothing},
        {"/time-separators", ScriptedReply::Http("12-13-2024/10.00.00"), Outcome::DayOnly},
        {"/words", ScriptedReply::Http("twelve-thirteen-2024/ten:00:00"), Outcome::Nothing},
        {"/hour-words", ScriptedReply::Http("12-13-2024/ten:00:00"), Outcome::DayOnly},
        {"/day-range", ScriptedReply::Http("12-32-2024/10:00:00"), Outcome::Nothing},
        {"/hour-range", ScriptedReply::Http("12-13-2024/24:00:00"), Outcome::DayOnly},
        {"/negative-day", ScriptedReply::Http("12--13-2024/10:00:00"), Outcome::Nothing},
        {"/negative-minutes", ScriptedReply::Http("12-13-2024/10:-5:00"), Outcome::DayOnly},
        {"/huge", ScriptedReply::Http("12-13-2024/10:00:00" + std::string(5000, ' ')), Outcome::Nothing},
        {"/slow",
         ScriptedReply{{{"HTTP/1.1 200 OK\r\nContent-Length: 19\r\n\r\n12-13-2024/10:00:00", 2000}}, false},
         Outcome::Nothing},
        {"/cut", ScriptedReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 19\r\n\r\n12-13-20"),
         Outcome::Nothing},
        {"/not-found", ScriptedReply::Http("12-13-2024/10:00:00", "404 Not Found"), Outcome::Nothing},
        {"/server-error", ScriptedReply::Http("12-13-2024/10:00:00", "503 Service Unavailable"),
         Outcome::Nothing},
        {"/redirect", ScriptedReply::Http("", "301 Moved Permanently", "Location: /p19\r\n"),
         Outcome::Reading},
        {"/redirect-loop", ScriptedReply::Http("", "302 Found", "Location: /redirect-loop\r\n"),
         Outcome::Nothing},
    };
    // Each test has its own fixture and server, so the route of the same name in the prefix test
    // does not exist here. The redirect case needs it as its target.
    server.Route("/p19", ScriptedReply::Http("12-13-2024/10:00:00"));
    for (const auto& c : cases) {
        server.Route(c.path, c.reply);
        EXPECT_EQ(Check(c.path, c.expected), "") << c.path;
    }
}

// The game's own server, started as the player's machine would start it.
class GameServer {
public:
    GameServer() {
        // The process id in the name keeps test processes running side by side out of each other's
        // folders. The output file lies beside the root, not inside it.
        root_ = std::filesystem::temp_directory_path() / ("tollivar-root-" + std::to_string(getpid()));
        std::filesystem::create_directories(root_);
        const std::string out = (root_.string() + ".out");
        out_ = out;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::string exe = TOLLIVAR_SERVER_EXE, rootText = root_.string();
        // Port 0 lets the system pick a free port, so the printed address is the only way to learn
        // it.
        std::vector<std::string> args = {exe, "--root", rootText, "--host", "127.0.0.1", "--port", "0"};
        std::vector<char*> argv;
        for (auto& a : args) {
            // These pointers lead into the strings of args, which must not change or go away
            // before the spawn.
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            // A failed spawn leaves the id unspecified. Zero marks "not started" and skips both
            // the wait for the address and the kill, where an id of 0 would signal the whole
            // process group.
            pid_ = 0;
        }
        posix_spawn_file_actions_destroy(&actions);
        // It prints the address to open as its first line once it listens.
        for (int i = 0; i < 500 && pid_ && address_.empty(); ++i) {
            std::this_thread::sleep_for(10ms);
            std::ifstream in(out_);
            std::string line;
            // Reaching the end of the file means the newline is not written yet, so a half-written
            // address is dropped and the file is read afresh 10 ms later, for about 5 s in all.
            if (std::getline(in, line) && !in.eof()) {
                address_ = line;
            }
        }
    }
    ~GameServer() {
        if (pid_) {
            kill(pid_, SIGTERM);
            int status = 0;
            // Waits for the child to be gone before its folder is deleted, and leaves no zombie
            // behind.
            waitpid(pid_, &status, 0);
        }
        std::filesystem::remove_all(root_);
        std::filesystem::remove(out_);
    }
    // "http://127.0.0.1:PORT/", or "" when it did not start.
    const std::string& address() const { return address_; }

private:
    std::filesystem::path root_, out_;
    std::string address_;
    pid_t pid_ = 0;
};

TEST(GameServerClockTest, TheGamesOwnServerGivesTheClockItsFirstReading) {
    GameServer server;
    ASSERT_FALSE(server.address().empty()) << "the game's server did not start";
    // The address already ends in a slash. The Clock helper is not used here because it stores
    // firstTime as 1, which would end the loop below before any reading.
    sim::SimDevice device(server.address() + "time");
    engine::Log::SetEcho(false);
    engine::Log::Clear();
    engine::Engine e;
    ASSERT_TRUE(scenes::RegisterGameScenes(e));
    ASSERT_TRUE(e.LoadScene(scenes::kGameScene));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (engine::Prefs::GetInt("firstTime") != 1 && std::chrono::steady_clock::now() < deadline) {
        e.Step(1 / 60.0f);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(engine::Prefs::GetInt("firstTime"), 1) << "no reading from " << server.address();
    // The server tells the time in UTC.
    const auto now = std::chrono::system_clock::now();
    const auto today = std::chrono::floor<std::chrono::days>(now);
    // A chrono day converts only to unsigned, and only explicitly, hence the two casts.
    const int day = static_cast<int>(static_cast<unsigned>(std::chrono::year_month_day{today}.day()));
    const int hour = static_cast<int>(std::chrono::hh_mm_ss{now - today}.hours().count());
    EXPECT_TRUE(engine::Prefs::GetInt("currentDay") == day ||
                engine::Prefs::GetFloat("currentTimeHours") == 23.0f);
    // The hour may turn between the reading and this check: read at 14:59:59 and compared at
    // 15:00:00, the two differ by 1.
    EXPECT_LE(std::abs(engine::Prefs::GetFloat("currentTimeHours") - static_cast<float>(hour)), 1.0f);
    EXPECT_EQ(engine::Prefs::GetInt("startDaily"), 1);
}

} // namespace
