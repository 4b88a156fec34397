#include "save/WebRestorePointShelf.h"

#ifdef __EMSCRIPTEN__

#include "save/RestorePoint.h"

#include <charconv>
#include <emscripten/emscripten.h>
#include <limits>

// clang-format off

// 1 with the text in Module.tollivarPointText, 0 when absent, -1 on an error (its text there).
EM_JS(int, tv_points_get, (const char* key), {
    Module.tollivarPointText = "";
    try {
        var value = window.localStorage.getItem(UTF8ToString(key));
        if (value == null) return 0;
        Module.tollivarPointText = value;
        return 1;
    } catch (e) {
        Module.tollivarPointText = String(e && e.name ? e.name + ": " + e.message : e);
        return -1;
    }
});

// 1 written and read back the same, 2 no room (the storage is full), 3 it reads back otherwise,
// 0 another failure (the storage is off: the old text, if any, stays).
EM_JS(int, tv_points_set, (const char* key, const char* text), {
    Module.tollivarPointText = "";
    try {
        var name = UTF8ToString(key);
        var value = UTF8ToString(text);
        window.localStorage.setItem(name, value);
        if (window.localStorage.getItem(name) !== value) {
            Module.tollivarPointText = "what was written does not read back the same";
            return 3;
        }
        return 1;
    } catch (e) {
        Module.tollivarPointText = String(e && e.name ? e.name + ": " + e.message : e);
        var full = e && (e.name == "QuotaExceededError" || e.name == "NS_ERROR_DOM_QUOTA_REACHED");
        return full ? 2 : 0;
    }
});

EM_JS(void, tv_points_remove, (const char* key), {
    try { window.localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

// The names after the prefix, one a line, in Module.tollivarPointText.
EM_JS(void, tv_points_list, (const char* prefix), {
    var start = UTF8ToString(prefix);
    var names = [];
    try {
        var storage = window.localStorage;
        for (var i = 0; i < storage.length; ++i) {
            var key = storage.key(i);
            if (key != null && key.indexOf(start) == 0) names.push(key.substring(start.length));
        }
    } catch (e) {}
    Module.tollivarPointText = names.join("\n");
});

EM_JS(int, tv_points_text_length, (), { return lengthBytesUTF8(Module.tollivarPointText || ""); });

EM_JS(void, tv_points_text_copy, (char* buffer, int size), {
    stringToUTF8(Module.tollivarPointText || "", buffer, size);
    Module.tollivarPointText = "";
});

// clang-format on

namespace save {

namespace {

std::string TakeText() {
    const int length = tv_points_text_length();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    tv_points_text_copy(text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string KeyOf(std::string_view name) {
    return std::string(WebRestorePointShelf::kPrefix) + std::string(name);
}

std::optional<std::string> Get(std::string_view name) {
    const int status = tv_points_get(KeyOf(name).c_str());
    std::string text = TakeText();
    return status > 0 ? std::optional<std::string>(std::move(text)) : std::nullopt;
}

// When a point was made; unreadable points count as the oldest, so they go first.
std::int64_t MadeAt(const std::string& text) {
    RestorePoint point;
    std::string error;
    return ReadRestorePoint(text, point, error) ? point.madeAtUnixSeconds
                                                : std::numeric_limits<std::int64_t>::min();
}

} // namespace

std::vector<std::string> WebRestorePointShelf::Names() const {
    tv_points_list(kPrefix);
    const std::string joined = TakeText();
    std::vector<std::string> names;
    for (std::size_t start = 0; start < joined.size();) {
        const std::size_t end = std::min(joined.find('\n', start), joined.size());
        names.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::optional<std::string> WebRestorePointShelf::Read(std::string_view name, std::string& error) const {
    const int status = tv_points_get(KeyOf(name).c_str());
    std::string text = TakeText();
    if (status > 0) {
        return text;
    }
    error = status == 0 ? "not there" : text;
    return std::nullopt;
}

std::size_t WebRestorePointShelf::StoredCharacters(std::string_view except) {
    std::size_t total = 0;
    for (const std::string& name : WebRestorePointShelf().Names()) {
        if (name != except) {
            total += Get(name).value_or("").size();
        }
    }
    return total;
}

bool WebRestorePointShelf::DropOldest(std::string_view except) {
    std::optional<std::string> oldest;
    std::int64_t oldestAt = std::numeric_limits<std::int64_t>::max();
    for (const std::string& name : WebRestorePointShelf().Names()) {
        if (name == except) {
            continue;
        }
        const std::int64_t at = MadeAt(Get(name).value_or(""));
        if (!oldest || at < oldestAt) {
            oldest = name;
            oldestAt = at;
        }
    }
    if (!oldest) {
        return false;
    }
    tv_points_remove(KeyOf(*oldest).c_str());
    return true;
}

bool WebRestorePointShelf::Write(std::string_view name, std::string_view text, std::string& error) {
    while (StoredCharacters(name) + text.size() > kBudgetCharacters && DropOldest(name)) {
    }
    const std::string key = KeyOf(name);
    const std::string copy(text);
    while (true) {
        const int status = tv_points_set(key.c_str(), copy.c_str());
        std::string reason = TakeText();
        if (status == 1) {
            return true;
        }
        // A full storage: older points make room, never the save.
        if (status != 2 || !DropOldest(name)) {
            if (status == 3) {
                tv_points_remove(key.c_str()); // never offered as a point
            }
            error = reason;
            return false;
        }
    }
}

void WebRestorePointShelf::Remove(std::string_view name) {
    tv_points_remove(KeyOf(name).c_str());
}

} // namespace save

#endif
