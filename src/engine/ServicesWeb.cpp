// The web page's service backends: navigator.vibrate, navigator.onLine, window.open and
// XMLHttpRequest.
#ifdef __EMSCRIPTEN__

#include "engine/Engine.h"
#include "engine/PlatformServices.h"

#include <emscripten/emscripten.h>

#include <map>
#include <string>

// clang-format off

EM_JS(void, tollivar_vibrate, (int ms), {
    try {
        // Not every browser has navigator.vibrate, so a missing one means no pulse; the catch
        // keeps a script exception from reaching the C++ caller.
        if (navigator.vibrate) {
            navigator.vibrate(ms);
        }
    } catch (e) {
    }
});

// Only an explicit onLine of false counts as offline. A missing navigator or an undefined onLine
// gives 1, so doubt never blocks a request.
EM_JS(int, tollivar_online, (), {
    return (typeof navigator === "undefined" || navigator.onLine !== false) ? 1 : 0;
});

EM_JS(void, tollivar_open_url, (const char* url), {
    try {
        // With "noopener" the new page gets no window.opener handle to this one. The result is
        // dropped, so a blocked popup goes unreported.
        window.open(UTF8ToString(url), "_blank", "noopener");
    } catch (e) {
    }
});

// The answer waits in Module.tollivarHttp[id] until the C++ side takes it by length and copy,
// so JavaScript allocates no wasm memory.
EM_JS(void, tollivar_http_get, (int id, const char* url), {
    Module.tollivarHttp = Module.tollivarHttp || {};
    var finish = function(ok, text) {
        Module.tollivarHttp[id] = {ok: ok, text: text};
        Module["_tollivar_http_done"](id);
    };
    try {
        var request = new XMLHttpRequest();
        var address = UTF8ToString(url);
        request.open("GET", address, true);
        request.timeout = 10000;
        request.onload = function() {
            if (request.status >= 200 && request.status < 300) {
                finish(1, String(request.responseText));
            } else {
                finish(0, "GET " + address + " answered HTTP " + request.status);
            }
        };
        request.onerror = function() { finish(0, "GET " + address + " failed: network error"); };
        request.ontimeout = function() { finish(0, "GET " + address + " failed: timed out"); };
        request.send();
    } catch (e) {
        setTimeout(function() { finish(0, "GET failed: " + String(e)); }, 0);
    }
});

EM_JS(int, tollivar_http_length, (int id), {
    var entry = Module.tollivarHttp[id];
    return entry ? lengthBytesUTF8(entry.text) : 0;
});

EM_JS(int, tollivar_http_take, (int id, char* buffer, int size), {
    var entry = Module.tollivarHttp[id];
    delete Module.tollivarHttp[id];
    if (!entry) {
        return 0;
    }
    stringToUTF8(entry.text, buffer, size);
    return entry.ok;
});

// clang-format on

namespace {

std::map<int, std::function<void(engine::HttpResult)>>& Pending() {
    static std::map<int, std::function<void(engine::HttpResult)>> pending;
    return pending;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tollivar_http_done(int id) {
    auto it = Pending().find(id);
    int length = tollivar_http_length(id);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int ok = tollivar_http_take(id, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    if (it == Pending().end()) {
        return;
    }
    auto done = std::move(it->second);
    Pending().erase(it);
    engine::HttpResult result;
    result.ok = ok != 0;
    (result.ok ? result.body : result.error) = std::move(text);
    done(std::move(result));
}

namespace engine::platform {

namespace {

class VibrateHaptics : public HapticsBackend {
public:
    void Pulse(HapticKind kind) override {
        // This length stays in force for a kind that has no case below.
        int ms = 20;
        switch (kind) {
        case HapticKind::Heavy:
            ms = 40;
            break;
        case HapticKind::Medium:
            ms = 20;
            break;
        case HapticKind::Success:
            ms = 30;
            break;
        case HapticKind::Warning:
            ms = 50;
            break;
        case HapticKind::Failure:
            ms = 70;
            break;
        }
        tollivar_vibrate(ms);
    }
};

class BrowserNetwork : public NetworkBackend {
public:
    Reachability reachability() override {
        // onLine does not tell the kind of connection, so every online state is reported as
        // ViaLocalArea.
        return tollivar_online() ? Reachability::ViaLocalArea : Reachability::NotReachable;
    }
};

class WindowOpener : public UrlOpener {
public:
    void Open(const std::string& url) override { tollivar_open_url(url.c_str()); }
};

class XhrBackend : public HttpBackend {
public:
    void Get(const std::string& url, std::function<void(HttpResult)> done) override {
        int id = nextId_++;
        Pending()[id] = std::move(done);
        tollivar_http_get(id, url.c_str());
    }

private:
    int nextId_ = 1;
};

} // namespace

std::shared_ptr<HapticsBackend> MakeHapticsBackend() {
    return std::make_shared<VibrateHaptics>();
}
std::shared_ptr<NetworkBackend> MakeNetworkBackend() {
    return std::make_shared<BrowserNetwork>();
}
std::shared_ptr<UrlOpener> MakeUrlOpener() {
    return std::make_shared<WindowOpener>();
}
std::shared_ptr<HttpBackend> MakeHttpBackend() {
    return std::make_shared<XhrBackend>();
}

} // namespace engine::platform

#endif
