#pragma once

// A save written by a later version of the game is never played, or written over, by this one: the
// front ends stop before the game starts and ask the player to update (an old copy of the page kept
// by the browser, a desktop build left behind).

#include "engine/PreferenceStore.h"
#include "strings/Strings.h"

#include <string>

namespace save {

inline constexpr const char* kUpdateToContinue = "Update to continue";
inline constexpr const char* kNewerSaveExplained =
    "Your saved game was written by a newer version of Tollivar. This version leaves it as it is and "
    "does not start.";

// The two in the language shown (the device's, once the front end has installed the string
// tables), else as above.
inline std::string UpdateToContinue() {
    return strings::Strings::Has(strings::Language::English) ? strings::Text("update.title")
                                                             : kUpdateToContinue;
}
inline std::string NewerSaveExplained() {
    return strings::Strings::Has(strings::Language::English) ? strings::Text("update.explained")
                                                             : kNewerSaveExplained;
}

inline bool SavedByANewerVersion(const engine::PreferenceStore& store) {
    return store.Start().outcome == engine::StoreStart::Outcome::NewerFormat;
}

} // namespace save
