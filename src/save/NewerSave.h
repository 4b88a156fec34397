#pragma once

// A save written by a later version of the game is never played, or written over, by this one: the
// front ends stop before the game starts and ask the player to update (an old copy of the page kept
// by the browser, a desktop build left behind).

#include "engine/PreferenceStore.h"

namespace save {

inline constexpr const char* kUpdateToContinue = "Update to continue";
inline constexpr const char* kNewerSaveExplained =
    "Your saved game was written by a newer version of Tollivar. This version leaves it as it is and "
    "does not start.";

inline bool SavedByANewerVersion(const engine::PreferenceStore& store) {
    return store.Start().outcome == engine::StoreStart::Outcome::NewerFormat;
}

} // namespace save
