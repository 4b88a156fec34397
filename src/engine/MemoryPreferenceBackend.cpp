/*
 * Holds one saved text that Save replaces and Load returns, and moves it to a growing list when it
 * is set aside.
 */
#include "engine/MemoryPreferenceBackend.h"

namespace engine {

LoadResult MemoryPreferenceBackend::Load() {
    return stored ? LoadResult::Loaded(*stored) : LoadResult::NothingStored();
}

bool MemoryPreferenceBackend::Save(std::string_view text, std::string&) {
    stored = std::string(text);
    return true;
}

bool MemoryPreferenceBackend::SetAside(std::string& where, std::string&) {
    if (stored) {
        keptAside.push_back(std::move(*stored));
        // A moved-from optional still holds a value, so without this Load would report stored
        // text.
        stored.reset();
    }
    where = "memory (kept aside #" + std::to_string(keptAside.size()) + ")";
    return true;
}

} // namespace engine
