// The web page's service backends: navigator.vibrate, navigator.onLine, window.open and the
// prefers-reduced-motion media query (HTTP: HttpWeb.cpp).

#include "engine/Engine.h"
#include "engine/Platform.h"

#include <emscripten/emscripten.h>

#include <string>

// clang-format off

EM_JS(void, tollivar_vibrate, (int ms), {
    try {
        if (navigator.vibrate) {
            navigator.vibrate(ms);
        }
    } catch (e) {
    }
});

EM_JS(int, tollivar_online, (), {
    return (typeof navigator === "undefined" || navigator.onLine !== false) ? 1 : 0;
});

EM_JS(void, tollivar_open_url, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener");
    } catch (e) {
    }
});

// The browser's (the system's) wish for less motion, as it stands now.
EM_JS(int, tollivar_prefers_reduced_motion, (), {
    try {
        return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// clang-format on

namespace engine::platform {

namespace {

class VibrateHaptics : public HapticsBackend {
public:
    void Pulse(HapticKind kind) override {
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
        return tollivar_online() ? Reachability::ViaLocalArea : Reachability::NotReachable;
    }
};

class BrowserMotionWish : public ReducedMotionBackend {
public:
    bool DevicePrefersReducedMotion() override { return tollivar_prefers_reduced_motion() != 0; }
};

class WindowOpener : public UrlOpener {
public:
    void Open(const std::string& url) override { tollivar_open_url(url.c_str()); }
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
std::shared_ptr<ReducedMotionBackend> MakeReducedMotionBackend() {
    return std::make_shared<BrowserMotionWish>();
}

} // namespace engine::platform
