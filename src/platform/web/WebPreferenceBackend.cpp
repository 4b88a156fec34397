#include "platform/web/WebPreferenceBackend.h"

#ifdef __EMSCRIPTEN__

#include <ctime>
#include <emscripten/emscripten.h>
#include <vector>

// The JavaScript side keeps the last text or error message it produced in a pending slot; the
// C++ side asks for its length and then copies it, so no memory is allocated from JavaScript.

// clang-format off

EM_JS(int, tollivar_prefs_load, (const char* item), {
    Module.tollivarPrefsPending = "";
    try {
        var value = window.localStorage.getItem(UTF8ToString(item));
        if (value == null) {
            return 0;
        }
        Module.tollivarPrefsPending = value;
        return 1;
    } catch (e) {
        Module.tollivarPrefsPending = String(e && e.name ? e.name + ": " + e.message : e);
        return -1;
    }
});

EM_JS(int, tollivar_prefs_save, (const char* item, const char* text), {
    Module.tollivarPrefsPending = "";
    try {
        window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
        return 1;
    } catch (e) {
        // QuotaExceededError when the storage is full, SecurityError when it is disabled.
        Module.tollivarPrefsPending = String(e && e.name ? e.name + ": " + e.message : e);
        return 0;
    }
});

// 1: moved (the pending slot names where), 2: no room for the copy (the item stays), 0: failed.
EM_JS(int, tollivar_prefs_set_aside, (const char* item, const char* asideBase), {
    Module.tollivarPrefsPending = "";
    try {
        var storage = window.localStorage;
        var key = UTF8ToString(item);
        var value = storage.getItem(key);
        var target = UTF8ToString(asideBase);
        if (value == null) {
            Module.tollivarPrefsPending = "(nothing left in " + key + ")";
            return 1;
        }
        // Older unreadable saves go first: only the newest is kept, and it gets their room.
        var prefix = key + ".broken-";
        var older = [];
        for (var i = 0; i < storage.length; ++i) {
            var name = storage.key(i);
            if (name != null && name.indexOf(prefix) == 0) older.push(name);
        }
        older.forEach(function(name) { storage.removeItem(name); });
        try {
            storage.setItem(target, value);
        } catch (e) {
            if (e && (e.name == "QuotaExceededError" || e.name == "NS_ERROR_DOM_QUOTA_REACHED")) {
                Module.tollivarPrefsPending = e.name + ": " + e.message;
                return 2;
            }
            throw e;
        }
        storage.removeItem(key);
        Module.tollivarPrefsPending = target;
        return 1;
    } catch (e) {
        Module.tollivarPrefsPending = String(e && e.name ? e.name + ": " + e.message : e);
        return 0;
    }
});

EM_JS(int, tollivar_prefs_remove, (const char* item), {
    Module.tollivarPrefsPending = "";
    try {
        window.localStorage.removeItem(UTF8ToString(item));
        return 1;
    } catch (e) {
        Module.tollivarPrefsPending = String(e && e.name ? e.name + ": " + e.message : e);
        return 0;
    }
});

EM_JS(int, tollivar_prefs_pending_length, (), { return lengthBytesUTF8(Module.tollivarPrefsPending || ""); });

EM_JS(void, tollivar_prefs_pending_copy, (char* buffer, int size), {
    stringToUTF8(Module.tollivarPrefsPending || "", buffer, size);
    Module.tollivarPrefsPending = "";
});

// clang-format on

namespace engine {

namespace {

std::string TakePending() {
    const int length = tollivar_prefs_pending_length();
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    tollivar_prefs_pending_copy(buffer.data(), static_cast<int>(buffer.size()));
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

} // namespace

WebPreferenceBackend::WebPreferenceBackend(std::string itemIn, OfferFile offerUnkeptIn)
    : item(std::move(itemIn)), offerUnkept(std::move(offerUnkeptIn)) {}

LoadResult WebPreferenceBackend::Load() {
    const int status = tollivar_prefs_load(item.c_str());
    if (status == 0) {
        TakePending();
        return LoadResult::NothingStored();
    }
    std::string pending = TakePending();
    return status > 0 ? LoadResult::Loaded(std::move(pending)) : LoadResult::Failed(std::move(pending));
}

bool WebPreferenceBackend::Save(std::string_view text, std::string& error) {
    const std::string copy(text); // needs a terminating zero
    const bool saved = tollivar_prefs_save(item.c_str(), copy.c_str()) != 0;
    std::string pending = TakePending();
    if (!saved) {
        error = std::move(pending);
    }
    return saved;
}

bool WebPreferenceBackend::SetAside(std::string& where, std::string& error) {
    constexpr int kNoRoom = 2;
    const std::string stamp = UtcStamp();
    const std::string base = item + ".broken-" + stamp;
    const int status = tollivar_prefs_set_aside(item.c_str(), base.c_str());
    std::string pending = TakePending();
    if (status == kNoRoom) {
        return OfferInstead(stamp, pending, where, error);
    }
    (status != 0 ? where : error) = std::move(pending);
    return status != 0;
}

// A save of several megabytes has no room for a copy beside it. It is not lost: the player gets it as
// a file, and only then is the item given up.
bool WebPreferenceBackend::OfferInstead(const std::string& stamp, const std::string& noRoom,
                                        std::string& where, std::string& error) {
    if (!offered) {
        LoadResult stored = Load();
        if (stored.status == LoadResult::Status::NothingStored) {
            where = "(nothing left in " + item + ")";
            return true;
        }
        const std::string fileName = item + ".broken-" + stamp + ".txt";
        if (stored.status != LoadResult::Status::Loaded || !offerUnkept ||
            !offerUnkept(fileName, stored.text)) {
            error = "no room to keep a copy (" + noRoom + ") and no way to hand it out as a file";
            return false;
        }
        offered = true;
    }
    if (tollivar_prefs_remove(item.c_str()) == 0) {
        error = "offered as a download, but it could not be removed: " + TakePending();
        return false;
    }
    where = "a download link on the page, since this browser has no room to keep a copy (" + noRoom + ")";
    return true;
}

} // namespace engine

#endif
