// The desktop's service backends: no haptics, a network always there, links through xdg-open, no
// wish for less motion (HTTP: HttpDesktop.cpp).

#include "engine/Log.h"
#include "engine/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace engine::platform {

namespace {

class SilentHaptics : public HapticsBackend {
public:
    void Pulse(HapticKind) override {}
};

class WiredNetwork : public NetworkBackend {
public:
    Reachability reachability() override { return Reachability::ViaLocalArea; }
};

// The desktop has no setting a program can read for it: the player's own choice in the settings
// panel is what counts.
class NoMotionWish : public ReducedMotionBackend {
public:
    bool DevicePrefersReducedMotion() override { return false; }
};

class XdgOpener : public UrlOpener {
public:
    void Open(const std::string& url) override {
        // Spawned without a shell: the link is one argument, never a command line.
        std::string program = "xdg-open";
        char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
            Log::Error(logs::Platform, "The link " + url + " could not be opened: xdg-open did not start");
            return;
        }
        // Reap it in the background so no zombie is left.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    }
};

} // namespace

std::shared_ptr<HapticsBackend> MakeHapticsBackend() {
    return std::make_shared<SilentHaptics>();
}
std::shared_ptr<NetworkBackend> MakeNetworkBackend() {
    return std::make_shared<WiredNetwork>();
}
std::shared_ptr<UrlOpener> MakeUrlOpener() {
    return std::make_shared<XdgOpener>();
}
std::shared_ptr<ReducedMotionBackend> MakeReducedMotionBackend() {
    return std::make_shared<NoMotionWish>();
}

} // namespace engine::platform
