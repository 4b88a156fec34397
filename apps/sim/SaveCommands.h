#pragma once

// The saved game from the command line: export, import, the restore points and loading one.
// `tollivar-sim save ...` and the desktop's --export / --import both come here.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace sim {

// Exit statuses: 0 done, 1 the save could not be read or written, 2 refused (the reason on err).
int ExportSave(const std::filesystem::path& savePath, std::ostream& out, std::ostream& err);
// `source` is a file holding an export string, or "-" for standard input.
int ImportSave(const std::filesystem::path& savePath, const std::string& source, std::istream& in,
               std::ostream& out, std::ostream& err);
int ListRestorePoints(const std::filesystem::path& savePath, std::ostream& out, std::ostream& err);
int LoadRestorePoint(const std::filesystem::path& savePath, int index, std::ostream& out, std::ostream& err);

} // namespace sim
