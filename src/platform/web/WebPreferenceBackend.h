#pragma once

// The web build's preference backend: the saved text lives in one item of the browser's
// localStorage. setItem replaces the item as a whole, so there is no torn save; a full quota or a
// disabled storage comes back as a failed save.

#include "engine/PreferenceStore.h"

#include <functional>
#include <string>

namespace engine {

#ifdef __EMSCRIPTEN__

// Hands the player a file the browser has no room to keep (a download link on the page); true once
// it is on offer.
using OfferFile = std::function<bool(const std::string& fileName, const std::string& text)>;

class WebPreferenceBackend : public PreferenceBackend {
public:
    static constexpr const char* kDefaultItem = "tollivar.save";

    explicit WebPreferenceBackend(std::string item = kDefaultItem, OfferFile offerUnkept = {});

    std::string Describe() const override { return "localStorage item \"" + item + "\""; }
    LoadResult Load() override;
    bool Save(std::string_view text, std::string& error) override;
    // Copies the item to "<item>.broken-<UTC time>" and removes it. Only the newest copy is kept:
    // older ones are removed first. When the storage has no room for the copy, the text goes to
    // `offerUnkept` instead (once), and the item is removed after it.
    bool SetAside(std::string& where, std::string& error) override;

private:
    bool OfferInstead(const std::string& stamp, const std::string& noRoom, std::string& where,
                      std::string& error);

    std::string item;
    OfferFile offerUnkept;
    bool offered = false;
};

#endif

} // namespace engine
