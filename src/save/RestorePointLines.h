#pragma once

// The restore points a recorded session starts with, as lines of the recording
// (`restorepoint NAME TEXT`): its replay lists them and loads them as the player saw them.

#include "save/RestorePointShelf.h"

#include <string>
#include <vector>

namespace save {

// One line per point the shelf can read, by name.
std::vector<std::string> RestorePointLines(const RestorePointShelf& shelf);

} // namespace save
