#include "engine/FileLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::optional<FileLock> FileLock::TryHold(const std::filesystem::path& file, std::string& error) {
    std::filesystem::path lockPath = file;
    lockPath += ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + lockPath.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const int saved = errno;
        ::close(fd);
        error = saved == EWOULDBLOCK ? "another running game holds " + file.string()
                                     : "cannot lock " + lockPath.string() + ": " + std::strerror(saved);
        return std::nullopt;
    }
    return FileLock(fd);
}

FileLock::FileLock(FileLock&& other) noexcept : fd(other.fd) {
    other.fd = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = other.fd;
        other.fd = -1;
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd >= 0) {
        ::close(fd); // lets go of the lock
    }
}

} // namespace engine
