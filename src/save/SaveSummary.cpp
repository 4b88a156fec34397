#include "save/SaveSummary.h"

namespace save {

SaveSummary SummarizeSave(const std::vector<engine::PreferenceEntry>& entries) {
    SaveSummary summary;
    for (const engine::PreferenceEntry& entry : entries) {
        const bool isInt = entry.kind == engine::PreferenceKind::Int;
        if (entry.key == "level" && isInt) {
            summary.level = entry.intValue;
        } else if (entry.key == "money" && !isInt) {
            summary.money = entry.floatValue;
        } else if (entry.key == "ruby" && isInt) {
            summary.rubies = entry.intValue;
        } else if (entry.key == "influence" && isInt) {
            summary.influence = entry.intValue;
        }
    }
    return summary;
}

} // namespace save
