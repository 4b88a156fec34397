#include "save/SavedKeys.h"

#include <algorithm>

namespace keys {

std::string Family::operator()(std::string_view name) const {
    std::string key;
    key.reserve(prefix.size() + name.size());
    key.append(prefix).append(name);
    return key;
}

bool Family::Holds(std::string_view key) const {
    if (!key.starts_with(prefix)) {
        return false;
    }
    const std::string_view name = key.substr(prefix.size());
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<PreferenceKind> SavedKeyKind(std::string_view key) {
    for (const Key& single : kSingleKeys) {
        if (single.name == key) {
            return single.kind;
        }
    }
    for (const Family& family : kFamilies) {
        if (family.Holds(key)) {
            return family.kind;
        }
    }
    return std::nullopt;
}

bool IsDeviceLocalKey(std::string_view key) {
    return key == ClockPlaySeconds.name || key == ReduceMotion.name;
}

} // namespace keys
