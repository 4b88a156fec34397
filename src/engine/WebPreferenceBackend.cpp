#include "engine/WebPreferenceBackend.h"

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
        for (var n = 2; storage.getItem(target) != null; ++n) {
            target = UTF8ToString(asideBase) + "-" + n;
        }
        storage.setItem(target, value);
        storage.removeItem(key);
        Module.tollivarPrefsPending = target;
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

WebPreferenceBackend::WebPreferenceBackend(std::string itemIn) : item(std::move(itemIn)) {}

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
    const std::string base = item + ".broken-" + UtcStamp();
    const bool moved = tollivar_prefs_set_aside(item.c_str(), base.c_str()) != 0;
    (moved ? where : error) = TakePending();
    return moved;
}

} // namespace engine

#endif
