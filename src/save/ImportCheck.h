#pragma once

// Whether an export string (or the text of an exported file) holds a save this game can load:
// the string's own checks, then every line of the save, then each key this game knows holding the
// kind the game keeps in it. Keys it does not know are kept as they are (a newer game's keys);
// keys that belong to the other device are left out.

#include "engine/PreferenceStore.h"
#include "save/SaveSummary.h"

#include <string>
#include <string_view>
#include <vector>

namespace save {

struct CheckedImport {
    std::string error; // empty: good
    std::vector<engine::PreferenceEntry> entries;
    SaveSummary summary;
};

CheckedImport CheckImportText(std::string_view text);

// The kind check alone, for any save text's entries: empty, or what is wrong.
std::string CheckKeyKinds(const std::vector<engine::PreferenceEntry>& entries);

} // namespace save
