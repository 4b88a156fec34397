// The web page's consent and notification backends: the region from the browser's language and
// time zone, reminders as the browser's notifications while the page is open (after the
// browser's own permission), the player's choice kept in localStorage.

#include "engine/Log.h"
#include "engine/Platform.h"

#include <emscripten/emscripten.h>

#include <string>

// clang-format off

// 0: the browser's language ("fr-FR"), 1: its time zone ("Europe/Paris"). Taken by length and copy,
// so JavaScript allocates no wasm memory.
EM_JS(int, tv_device_text_length, (int which), {
    var text = "";
    try {
        text = which === 0 ? String(navigator.language || "")
                           : String(Intl.DateTimeFormat().resolvedOptions().timeZone || "");
    } catch (e) {
    }
    Module.tvDeviceText = text;
    return lengthBytesUTF8(text);
});

EM_JS(void, tv_device_text_copy, (char* buffer, int size), {
    stringToUTF8(Module.tvDeviceText || "", buffer, size);
});

EM_JS(int, tv_notify_consent, (), {
    try {
        return localStorage.getItem("tollivar.notifications") === "granted" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// Granting asks the browser's permission too, once: the browser remembers the answer.
EM_JS(void, tv_notify_set_consent, (int granted), {
    try {
        localStorage.setItem("tollivar.notifications", granted ? "granted" : "revoked");
    } catch (e) {
    }
    if (granted && typeof Notification !== "undefined" && Notification.permission === "default") {
        try {
            var asked = Notification.requestPermission();
            if (asked && asked.catch) asked.catch(function() {});
        } catch (e) {
        }
    }
});

// A reminder of a category replaces the one before it; it is shown only while the page is open,
// and only if the player's consent and the browser's permission both hold when it is due.
EM_JS(void, tv_notify_schedule, (const char* category, const char* title, const char* body,
                                 double delayMs, double repeatMs), {
    var key = UTF8ToString(category);
    var heading = UTF8ToString(title);
    var text = UTF8ToString(body);
    Module.tvReminders = Module.tvReminders || {};
    var old = Module.tvReminders[key];
    if (old) {
        clearTimeout(old.timeout);
        clearInterval(old.interval);
    }
    var show = function() {
        try {
            if (localStorage.getItem("tollivar.notifications") !== "granted") return;
            if (typeof Notification === "undefined" || Notification.permission !== "granted") return;
            new Notification(heading, {body: text, tag: key});
        } catch (e) {
        }
    };
    // Timers hold at most 2^31 - 1 ms; a later reminder is left to a later visit.
    var limit = 2147483647;
    if (delayMs > limit) return;
    var entry = {};
    entry.timeout = setTimeout(function() {
        show();
        if (repeatMs > 0 && repeatMs <= limit) entry.interval = setInterval(show, repeatMs);
    }, Math.max(0, delayMs));
    Module.tvReminders[key] = entry;
});

// clang-format on

namespace engine::platform {

namespace {

std::string DeviceText(int which) {
    const int length = tv_device_text_length(which);
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    tv_device_text_copy(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

class BrowserNotifications : public NotificationBackend {
public:
    void SetConsent(bool granted) override { tv_notify_set_consent(granted ? 1 : 0); }
    bool consentGranted() override { return tv_notify_consent() != 0; }
    void Schedule(const LocalNotification& n) override {
        const std::string body = n.subtitle.empty() ? n.message : n.subtitle + "\n" + n.message;
        tv_notify_schedule(n.category.c_str(), n.title.c_str(), body.c_str(), n.delaySeconds * 1000.0,
                           n.repeatSeconds * 1000.0);
    }
};

} // namespace

std::shared_ptr<RegionBackend> MakeRegionBackend() {
    return std::make_shared<LocalRegion>(DeviceText(0), DeviceText(1));
}

std::string DeviceLanguageCode() {
    return DeviceText(0);
}

std::shared_ptr<NotificationBackend> MakeNotificationBackend() {
    return std::make_shared<BrowserNotifications>();
}

} // namespace engine::platform
