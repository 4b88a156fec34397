#pragma once

// One restore point's text: when and why it was made, then the save text as the store writes it,
// then a checksum over all of it, so a damaged point is never offered or loaded.
//
//   tollivar-restore-point 1
//   made 1767225600
//   reason timed
//   tollivar-preferences 2
//   ...
//   checksum 5f1c0d2e9a7b3c41
//   point-checksum 0d5e7f10a2b3c4d5

#include "engine/PreferenceStore.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace save {

struct RestorePoint {
    std::int64_t madeAtUnixSeconds = 0;
    std::string reason;
    std::vector<engine::PreferenceEntry> entries;
};

std::string WriteRestorePoint(std::int64_t madeAtUnixSeconds, std::string_view reason,
                              std::string_view saveText);
// False and what is wrong when the text is not a whole, unchanged restore point.
bool ReadRestorePoint(std::string_view text, RestorePoint& point, std::string& error);

} // namespace save
