#pragma once

// What a save holds at a glance: enough for a list or a question, without loading it.

#include "engine/PreferenceStore.h"

#include <vector>

namespace save {

// The types the saved keys hold: "level", "money", "ruby" and "influence".
struct SaveSummary {
    int level = 0;
    float money = 0.0f;
    int rubies = 0;
    int influence = 0;
};

// Absent keys count as the game reads them (0).
SaveSummary SummarizeSave(const std::vector<engine::PreferenceEntry>& entries);

} // namespace save
