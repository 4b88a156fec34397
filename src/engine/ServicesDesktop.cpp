// The desktop's service backends: no haptics, a network always there, links through xdg-open,
// HTTP through cpp-httplib on a background thread.
#ifndef __EMSCRIPTEN__

#include "engine/Log.h"
#include "engine/PlatformServices.h"

#include <httplib.h>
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

class XdgOpener : public UrlOpener {
public:
    void Open(const std::string& url) override {
        // Spawned without a shell: the link is one argument, never a command line.
        std::string program = "xdg-open";
        char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
            Log::Error("The link " + url + " could not be opened: xdg-open did not start");
            return;
        }
        // Reap it in the background so no zombie is left.
        std::thread([pid] {
            int status = 0;
            waitpid(pid, &status, 0);
        }).detach();
    }
};

constexpr std::size_t kMaxBody = 1 << 20;

struct Target {
    std::string origin; // http://host[:port]
    std::string path;
};

bool Parse(const std::string& url, Target& out, std::string& error) {
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0) {
        error = "only http:// addresses are supported here: " + url;
        return false;
    }
    std::size_t slash = url.find('/', scheme.size());
    std::string host =
        url.substr(scheme.size(), slash == std::string::npos ? std::string::npos : slash - scheme.size());
    if (host.empty()) {
        error = "no host in the address " + url;
        return false;
    }
    out.origin = scheme + host;
    out.path = slash == std::string::npos ? "/" : url.substr(slash);
    return true;
}

class HttplibBackend : public HttpBackend {
public:
    void Get(const std::string& url, std::function<void(HttpResult)> done) override {
        std::thread([url, done = std::move(done)] { done(Fetch(url)); }).detach();
    }

private:
    static HttpResult Fetch(const std::string& url) {
        HttpResult result;
        Target target;
        if (!Parse(url, target, result.error)) {
            return result;
        }
        httplib::Client client(target.origin);
        client.set_connection_timeout(10);
        client.set_read_timeout(10);
        client.set_write_timeout(10);
        std::string body;
        bool tooLong = false;
        auto response = client.Get(target.path, [&](const char* data, std::size_t length) {
            if (body.size() + length > kMaxBody) {
                tooLong = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        if (tooLong) {
            result.error = "the answer of " + url + " is longer than " + std::to_string(kMaxBody) + " bytes";
        } else if (!response) {
            result.error = "GET " + url + " failed: " + httplib::to_string(response.error());
        } else if (response->status < 200 || response->status >= 300) {
            result.error = "GET " + url + " answered HTTP " + std::to_string(response->status);
        } else {
            result.ok = true;
            result.body = std::move(body);
        }
        return result;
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
std::shared_ptr<HttpBackend> MakeHttpBackend() {
    return std::make_shared<HttplibBackend>();
}

} // namespace engine::platform

#endif
