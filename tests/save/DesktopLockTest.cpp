#include "engine/PreferenceStoreTestSupport.h"
#include "engine/PreferenceStoreText.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A program started by the test, ended (and waited for) when it goes out of scope.
class Started {
public:
    Started(std::vector<std::string> args, const std::vector<std::string>& extraEnv,
            const std::filesystem::path& output) {
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env(extraEnv);
        for (char** e = environ; *e != nullptr; ++e) {
            if (!std::string_view(*e).starts_with("DISPLAY=")) {
                env.emplace_back(*e);
            }
        }
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Started() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    bool Running() const { return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0; }

    pid_t pid = -1;
};

template <class Done> bool WaitFor(Done done, std::chrono::milliseconds limit) {
    for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
        if (done()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

// A display of its own for the desktop game, under Xvfb; skips the test without Xvfb.
class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path xvfb = "/usr/bin/Xvfb";
        if (!std::filesystem::exists(xvfb)) {
            GTEST_SKIP() << "no Xvfb (scripts/setup installs it)";
        }
        display = ":" + std::to_string(200 + ::getpid() % 500);
        server = std::make_unique<Started>(std::vector<std::string>{xvfb.string(), display, "-screen", "0",
                                                                    "640x960x24", "-nolisten", "tcp"},
                                           std::vector<std::string>{}, folder.path / "xvfb.log");
        const std::filesystem::path socket = "/tmp/.X11-unix/X" + display.substr(1);
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(socket); }, 10s)) << "Xvfb did not start";
        env = {"DISPLAY=" + display};
    }

    prefs_test::TempFolder folder;
    std::string display;
    std::unique_ptr<Started> server;
    std::vector<std::string> env;
};

// Two desktop windows on one save, on a display of their own: the second says so and does not play.
TEST_F(DesktopWindowTest, ASecondWindowOnTheSameSaveSaysSoAndDoesNotPlay) {
    const std::string save = (folder.path / "save.txt").string();
    Started first({TOLLIVAR_GAME, "--save", save}, env, folder.path / "first.log");
    // The first game holds its save from the moment it opens it.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(save + ".lock"); }, 20s))
        << prefs_test::ReadFile(folder.path / "first.log");
    std::this_thread::sleep_for(500ms);
    Started second({TOLLIVAR_GAME, "--save", save}, env, folder.path / "second.log");
    ASSERT_TRUE(WaitFor(
        [&] {
            return prefs_test::ReadFile(folder.path / "second.log").find("already open in another window") !=
                   std::string::npos;
        },
        20s))
        << prefs_test::ReadFile(folder.path / "second.log");
    EXPECT_TRUE(first.Running()) << "the first game plays on";
    EXPECT_TRUE(second.Running()) << "the second shows its message until the player closes it";
}

// A save a newer version of the game wrote: this one says so, does not play, and writes nothing.
TEST_F(DesktopWindowTest, ASaveFromANewerVersionAsksForTheUpdateAndIsLeftAsItIs) {
    const std::filesystem::path save = folder.path / "save.txt";
    const std::string body = "tollivar-preferences 9\nint level 3\nend 1\n";
    const std::string newer = body + "checksum " + engine::PreferenceChecksum(body) + "\n";
    prefs_test::WriteFile(save, newer);
    Started game({TOLLIVAR_GAME, "--save", save.string()}, env, folder.path / "game.log");
    ASSERT_TRUE(WaitFor(
        [&] {
            return prefs_test::ReadFile(folder.path / "game.log").find("Update to continue") !=
                   std::string::npos;
        },
        20s))
        << prefs_test::ReadFile(folder.path / "game.log");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(prefs_test::ReadFile(save), newer);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    const std::vector<std::string> expected = {"game.log", "save.txt", "save.txt.lock", "xvfb.log"};
    EXPECT_EQ(left, expected) << "nothing set aside, no restore point made";
}

} // namespace
