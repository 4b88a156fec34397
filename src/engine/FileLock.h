#pragma once

// An exclusive hold on a file among the programs running on this machine (flock on a lock file
// beside it). The system lets go when the holder ends, however it ends, so a crash never leaves a
// save locked.

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class FileLock {
public:
    // Holds "<file>.lock", or gives nothing and why: another program holds it, or the lock file
    // cannot be made.
    static std::optional<FileLock> TryHold(const std::filesystem::path& file, std::string& error);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fdIn) : fd(fdIn) {}
    int fd = -1;
};

} // namespace engine
