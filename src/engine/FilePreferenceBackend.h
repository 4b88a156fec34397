#pragma once

// The desktop's preference backend: one text file, replaced as a whole on each save (temp file in
// the same folder, fsync, rename over the old file, fsync of the folder). A crash at any moment
// leaves either the old file or the new one. Anything but a file at the path (a folder, a named
// pipe, a device) is refused and left as it is.

#include "engine/PreferenceStore.h"

#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>

namespace engine {

// Replaceable system calls, so tests can make removing, creating, writing or syncing the temp file
// fail.
struct FileHooks {
    // Removes a temp file left by an earlier failed save (like ::unlink). Default: ::unlink.
    std::function<int(const char* path)> removeTemp;
    // Opens the temp file (like ::open). Default: ::open.
    std::function<int(const char* path, int flags, mode_t mode)> openTemp;
    // Syncs an open file or folder (like ::fsync); `path` names it. Default: ::fsync.
    std::function<int(int fd, const std::string& path)> sync;
};

class FilePreferenceBackend : public PreferenceBackend {
public:
    explicit FilePreferenceBackend(std::filesystem::path path, FileHooks hooks = {});

    std::string Describe() const override { return path.string(); }
    LoadResult Load() override;
    bool Save(std::string_view text, std::string& error) override;
    // Renames the file to "<name>.broken-<UTC time>" (with a number added if that is taken).
    bool SetAside(std::string& where, std::string& error) override;

    const std::filesystem::path& Path() const { return path; }
    // The temp file beside the file the path leads to.
    std::filesystem::path TempPath() const;
    void SetHooks(FileHooks hooksIn);

    // Files larger than this are not read (a save is a few kilobytes).
    static constexpr std::size_t kMaxFileSize = 16u << 20;

private:
    // The path with its links followed; `problem` says why it cannot be used, when it cannot.
    std::filesystem::path Target(std::string& problem) const;

    std::filesystem::path path;
    FileHooks hooks;
};

// "<data folder>/tollivar/save.txt", the data folder being $XDG_DATA_HOME or ~/.local/share.
// Creates the folders as needed (logs when it cannot; the first save then reports the failure).
std::filesystem::path DefaultSavePath();

} // namespace engine
