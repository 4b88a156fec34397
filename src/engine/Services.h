#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Device services. Each is a static facade over an installable backend: the platform's own by
// default (desktop or web page), a fake in tests. Backends and switches belong to the device, not
// to one engine: a test that installs a backend puts the previous one back.

enum class HapticKind { Heavy, Medium, Success, Warning, Failure };

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Pulse(HapticKind kind) = 0;
};

class Haptics {
public:
    // A pulse, unless haptics are switched off.
    static void Pulse(HapticKind kind);
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Installs a backend (null: the platform's) and returns the one it replaces.
    static std::shared_ptr<HapticsBackend> SetBackend(std::shared_ptr<HapticsBackend> backend);
};

// The master volume of all sound, 0 (silent) to 1.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
};

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class NetworkBackend {
public:
    virtual ~NetworkBackend() = default;
    virtual Reachability reachability() = 0;
};

class Network {
public:
    static Reachability reachability();
    static std::shared_ptr<NetworkBackend> SetBackend(std::shared_ptr<NetworkBackend> backend);
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

// Application::OpenURL (declared with Application) goes through this backend; only http and https
// links are opened, anything else is logged and dropped.
std::shared_ptr<UrlOpener> SetUrlOpener(std::shared_ptr<UrlOpener> opener);

// The device's monotonic clock: seconds from an arbitrary start that only go forward, and go on
// while the app is in the background, when the frame clock (Time) stands still.
class MonotonicClockBackend {
public:
    virtual ~MonotonicClockBackend() = default;
    virtual double Seconds() = 0;
};

class MonotonicClock {
public:
    static double Seconds();
    static std::shared_ptr<MonotonicClockBackend> SetBackend(std::shared_ptr<MonotonicClockBackend> backend);
};

struct HttpResult {
    bool ok = false;
    std::string body;  // the answer's body when ok
    std::string error; // what went wrong when not
};

// What every GET keeps to: a request that takes longer, or an answer that is longer, fails.
struct HttpLimits {
    float connectSeconds = 5; // to reach the server
    float totalSeconds = 10;  // for the whole exchange, redirects included
    std::size_t maxBodyBytes = 64 * 1024;
};

class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    // Starts a GET and calls `done` once, on any thread, when it ends. Never blocks: the exchange
    // runs elsewhere. Only http and https addresses are fetched, https with the server verified;
    // an answer other than 2xx (after at most a few redirects) is an error.
    virtual void Get(const std::string& url, const HttpLimits& limits,
                     std::function<void(HttpResult)> done) = 0;
};

class HttpClient {
public:
    // An asynchronous GET. `done` runs on the main thread at the start of a later frame of the
    // engine running now, never inside this call; if that engine is gone by then, it never runs.
    static void Get(std::string url, std::function<void(HttpResult)> done);
    static void SetLimits(const HttpLimits& limits);
    static const HttpLimits& limits();
    static std::shared_ptr<HttpBackend> SetBackend(std::shared_ptr<HttpBackend> backend);
};

} // namespace engine
