#pragma once

// The web build's preference backend: the saved text lives in one item of the browser's
// localStorage. setItem replaces the item as a whole, so there is no torn save; a full quota or a
// disabled storage comes back as a failed save.

#include "engine/PreferenceStore.h"

#include <string>

namespace engine {

#ifdef __EMSCRIPTEN__

class WebPreferenceBackend : public PreferenceBackend {
public:
    static constexpr const char* kDefaultItem = "tollivar.save";

    explicit WebPreferenceBackend(std::string item = kDefaultItem);

    std::string Describe() const override { return "localStorage item \"" + item + "\""; }
    LoadResult Load() override;
    bool Save(std::string_view text, std::string& error) override;
    // Copies the item to "<item>.broken-<UTC time>" and removes it.
    bool SetAside(std::string& where, std::string& error) override;

private:
    std::string item;
};

#endif

} // namespace engine
