#include "save/ImportCheck.h"

#include "engine/PreferenceStoreText.h"
#include "save/ExportString.h"
#include "save/SavedKeys.h"

#include <algorithm>

namespace save {

namespace {

const char* KindWord(engine::PreferenceKind kind) {
    return kind == engine::PreferenceKind::Int ? "a whole number" : "a number with decimals";
}

} // namespace

std::string CheckKeyKinds(const std::vector<engine::PreferenceEntry>& entries) {
    for (const engine::PreferenceEntry& entry : entries) {
        const std::optional<engine::PreferenceKind> kind = keys::SavedKeyKind(entry.key);
        if (kind && *kind != entry.kind) {
            return "the key \"" + engine::EscapePreferenceKey(entry.key) + "\" holds " +
                   KindWord(entry.kind) + " where the game keeps " + KindWord(*kind);
        }
    }
    return {};
}

CheckedImport CheckImportText(std::string_view text) {
    CheckedImport checked;
    std::string saveText;
    if (!ReadExportString(text, saveText, checked.error)) {
        return checked;
    }
    std::vector<engine::PreferenceEntry> entries;
    std::string problem;
    // Floats that are not finite and integers past 32 bits do not read as values at all.
    if (!engine::ParsePreferences(saveText, entries, problem)) {
        checked.error = "its saved game is damaged: " + problem;
        return checked;
    }
    if (std::string wrongKind = CheckKeyKinds(entries); !wrongKind.empty()) {
        checked.error = std::move(wrongKind);
        return checked;
    }
    std::erase_if(entries,
                  [](const engine::PreferenceEntry& entry) { return keys::IsDeviceLocalKey(entry.key); });
    checked.summary = SummarizeSave(entries);
    checked.entries = std::move(entries);
    return checked;
}

} // namespace save
