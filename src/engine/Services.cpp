#include "engine/Services.h"

#include "engine/DeviceAnswers.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Platform.h"
#include "engine/Time.h"

#include <atomic>
#include <chrono>
#include <mutex>

namespace engine {

namespace {

// Main thread only, like every service call.
struct Device {
    std::shared_ptr<HapticsBackend> haptics;
    std::shared_ptr<NetworkBackend> network;
    std::shared_ptr<UrlOpener> opener;
    std::shared_ptr<HttpBackend> http;
    std::shared_ptr<MonotonicClockBackend> clock;
    bool hapticsOn = true;
    // Read by the sound output's own thread too.
    std::atomic<float> volume{1.0f};
    HttpLimits httpLimits;
};

Device& D() {
    static Device device;
    return device;
}

// An empty slot is filled on demand, so swapping in null brings the platform's backend back at the
// next use.
template <class T, class Make> T& Use(std::shared_ptr<T>& slot, Make make) {
    if (!slot) {
        slot = make();
    }
    return *slot;
}

template <class T> std::shared_ptr<T> Swap(std::shared_ptr<T>& slot, std::shared_ptr<T> next) {
    auto previous = std::move(slot);
    slot = std::move(next);
    return previous;
}

// Both platforms have one: CLOCK_MONOTONIC on the desktop, the page's performance.now().
class SteadyClock : public MonotonicClockBackend {
public:
    double Seconds() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace

void Haptics::Pulse(HapticKind kind) {
    // While haptics are off no backend is touched, not even created.
    if (D().hapticsOn) {
        Use(D().haptics, platform::MakeHapticsBackend).Pulse(kind);
    }
}
void Haptics::SetEnabled(bool enabled) {
    D().hapticsOn = enabled;
}
bool Haptics::enabled() {
    return D().hapticsOn;
}
std::shared_ptr<HapticsBackend> Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
    return Swap(D().haptics, std::move(backend));
}

float AudioListener::volume() {
    return D().volume;
}
void AudioListener::SetVolume(float volume) {
    D().volume = math::Clamp01(volume);
}

Reachability Network::reachability() {
    return Use(D().network, platform::MakeNetworkBackend).reachability();
}
std::shared_ptr<NetworkBackend> Network::SetBackend(std::shared_ptr<NetworkBackend> backend) {
    return Swap(D().network, std::move(backend));
}

double MonotonicClock::Seconds() {
    return Use(D().clock, [] { return std::make_shared<SteadyClock>(); }).Seconds();
}
std::shared_ptr<MonotonicClockBackend>
MonotonicClock::SetBackend(std::shared_ptr<MonotonicClockBackend> backend) {
    return Swap(D().clock, std::move(backend));
}

std::shared_ptr<UrlOpener> SetUrlOpener(std::shared_ptr<UrlOpener> opener) {
    return Swap(D().opener, std::move(opener));
}

void Application::OpenURL(std::string_view url) {
    // Links come from the scene; still, only web links reach the browser.
    if (url.substr(0, 7) != "http://" && url.substr(0, 8) != "https://") {
        Log::Error(logs::Platform,
                   "The link \"" + std::string(url) + "\" is not opened: only http and https links are");
        return;
    }
    Use(D().opener, platform::MakeUrlOpener).Open(std::string(url));
}

void HttpClient::Get(std::string url, std::function<void(HttpResult)> done) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Error(logs::Platform,
                   "HTTP GET " + url + " is not sent: no engine is running to deliver the answer");
        return;
    }
    std::weak_ptr<MainThreadQueue> queue = engine->mainThreadQueue();
    auto callback = std::make_shared<std::function<void(HttpResult)>>(std::move(done));
    auto once = std::make_shared<std::once_flag>();
    Use(D().http, platform::MakeHttpBackend)
        .Get(url, D().httpLimits, [queue, callback, once](HttpResult result) {
            std::call_once(*once, [&] {
                if (auto q = queue.lock()) {
                    q->Post([callback, r = std::move(result)]() mutable {
                        if (*callback) {
                            TellDeviceAnswer("http", r.ok, r.ok ? r.body : r.error);
                            (*callback)(std::move(r));
                        }
                    });
                }
            });
        });
}

void HttpClient::SetLimits(const HttpLimits& limits) {
    // Applies to later requests; Get passes the limits along as it starts each one.
    D().httpLimits = limits;
}
const HttpLimits& HttpClient::limits() {
    return D().httpLimits;
}

std::shared_ptr<HttpBackend> HttpClient::SetBackend(std::shared_ptr<HttpBackend> backend) {
    return Swap(D().http, std::move(backend));
}

} // namespace engine
