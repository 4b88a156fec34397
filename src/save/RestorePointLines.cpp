#include "save/RestorePointLines.h"

#include "engine/SessionRecorder.h"

#include <algorithm>

namespace save {

std::vector<std::string> RestorePointLines(const RestorePointShelf& shelf) {
    std::vector<std::string> names = shelf.Names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> lines;
    for (const std::string& name : names) {
        std::string error;
        if (std::optional<std::string> text = shelf.Read(name, error)) {
            lines.push_back("restorepoint " + engine::RecordedText(name) + " " + engine::RecordedText(*text));
        }
    }
    return lines;
}

} // namespace save
