#include "engine/FilePreferenceBackend.h"

#include "engine/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

std::string NotAFile(mode_t mode) {
    const char* what = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a named pipe"
                       : S_ISSOCK(mode)                 ? "a socket"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                        : "not a regular file";
    return std::string("it is ") + what + ", not a save file";
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fdIn) : fd(fdIn) {}
    ~FileDescriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }
    // Closes now and reports the close error (a delayed write error can show up here).
    int Close() {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }

private:
    int fd;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &utc);
    return buffer;
}

// "it is a folder, not a save file" when something other than a regular file (or a link to one)
// stands at `path`; empty when a file or nothing is there.
std::string NotAFile(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) {
        return {};
    }
    return NotAFile(info.st_mode);
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    const std::filesystem::path parent = file.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

// Where a save at `path` really goes: `path` itself, or the file a symbolic link there leads to
// (the player may keep the save in a synced folder). Replacing the link with a file would quietly
// cut it off from its target, so the target is written instead. A loop of links, or a link into a
// folder that does not exist, is refused with `problem` saying so.
std::filesystem::path FollowLinks(const std::filesystem::path& path, std::string& problem) {
    constexpr int kMaxLinks = 40; // as the kernel allows
    std::filesystem::path at = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::symlink_status(at, ec);
        if (!std::filesystem::is_symlink(status)) {
            return at;
        }
        const std::filesystem::path target = std::filesystem::read_symlink(at, ec);
        if (ec) {
            problem = "it is a link that cannot be read (" + ec.message() + ")";
            return path;
        }
        at = target.is_absolute() ? target : FolderOf(at) / target;
        if (!std::filesystem::is_directory(FolderOf(at), ec)) {
            problem = "it is a link to " + at.string() + ", whose folder does not exist";
            return path;
        }
    }
    problem = "it is a link in a loop of links";
    return path;
}

} // namespace

FilePreferenceBackend::FilePreferenceBackend(std::filesystem::path pathIn, FileHooks hooksIn)
    : path(std::move(pathIn)) {
    SetHooks(std::move(hooksIn));
}

void FilePreferenceBackend::SetHooks(FileHooks hooksIn) {
    hooks = std::move(hooksIn);
    if (!hooks.removeTemp) {
        hooks.removeTemp = [](const char* file) { return ::unlink(file); };
    }
    if (!hooks.openTemp) {
        hooks.openTemp = [](const char* file, int flags, mode_t mode) { return ::open(file, flags, mode); };
    }
    if (!hooks.sync) {
        hooks.sync = [](int fd, const std::string&) { return ::fsync(fd); };
    }
}

std::filesystem::path FilePreferenceBackend::Target(std::string& problem) const {
    return FollowLinks(path, problem);
}

std::filesystem::path FilePreferenceBackend::TempPath() const {
    std::string ignored;
    std::filesystem::path temp = Target(ignored);
    temp += ".tmp";
    return temp;
}

LoadResult FilePreferenceBackend::Load() {
    std::string badLink;
    const std::filesystem::path path = Target(badLink);
    if (!badLink.empty()) {
        return LoadResult::Refused(std::move(badLink));
    }
    // Looked at before it is opened: opening a named pipe would wait for a writer, a socket cannot
    // be opened at all.
    if (std::string notAFile = NotAFile(path); !notAFile.empty()) {
        return LoadResult::Refused(std::move(notAFile));
    }
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        if (errno == ENOENT) {
            return LoadResult::NothingStored();
        }
        return LoadResult::Failed(Reason(errno));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        return LoadResult::Failed(Reason(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return LoadResult::Refused(NotAFile(info.st_mode));
    }
    if (static_cast<std::size_t>(info.st_size) > kMaxFileSize) {
        return LoadResult::Failed("file too large (" + std::to_string(info.st_size) + " bytes)");
    }
    std::string text;
    char buffer[16384];
    while (true) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LoadResult::Failed(Reason(errno));
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        if (text.size() > kMaxFileSize) {
            return LoadResult::Failed("file too large");
        }
    }
    return LoadResult::Loaded(std::move(text));
}

bool FilePreferenceBackend::Save(std::string_view text, std::string& error) {
    std::string badLink;
    const std::filesystem::path path = Target(badLink);
    if (!badLink.empty()) {
        error = badLink + " (left untouched)";
        return false;
    }
    // The rename below would replace a named pipe or a link to a device, and fail on a folder with
    // no more than "Is a directory".
    if (std::string notAFile = NotAFile(path); !notAFile.empty()) {
        error = notAFile + " (left untouched)";
        return false;
    }
    const std::filesystem::path temp = TempPath();
    // Always a new temp file: after a failed write or sync nothing of the old one is trusted.
    if (hooks.removeTemp(temp.c_str()) != 0 && errno != ENOENT) {
        const int saved = errno;
        // A read-only file system refuses to remove even what is not there; only a temp file that
        // exists is worth a message of its own (creating it fails next with the real reason).
        struct stat info {};
        if (::lstat(temp.c_str(), &info) == 0) {
            error = "cannot remove the old temp file " + temp.string() + ": " + Reason(saved);
            return false;
        }
    }
    FileDescriptor file(hooks.openTemp(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (file.Get() < 0) {
        const int saved = errno;
        error = "cannot create " + temp.string() + ": " + Reason(saved);
        return false;
    }
    // errno is read before anything else can change it.
    auto fail = [&](std::string_view action, const std::filesystem::path& subject) {
        const int saved = errno;
        ::unlink(temp.c_str());
        error = std::string(action) + " " + subject.string() + ": " + Reason(saved);
        return false;
    };
    if (!WriteAll(file.Get(), text)) {
        return fail("cannot write", temp);
    }
    if (hooks.sync(file.Get(), temp.string()) != 0) {
        return fail("cannot sync", temp);
    }
    if (file.Close() != 0) {
        return fail("cannot close", temp);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return fail("cannot rename the temp file over", path);
    }
    // The rename is only durable once the folder is synced too.
    const std::filesystem::path folderPath = FolderOf(path);
    FileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0 || hooks.sync(folder.Get(), folderPath.string()) != 0) {
        const int saved = errno;
        error = "cannot sync the folder " + folderPath.string() + ": " + Reason(saved) +
                " (the new file is in place but may not survive a power cut)";
        return false;
    }
    return true;
}

bool FilePreferenceBackend::SetAside(std::string& where, std::string& error) {
    std::string badLink;
    const std::filesystem::path path = Target(badLink);
    if (!badLink.empty()) {
        error = badLink + " (left untouched)";
        return false;
    }
    if (std::string notAFile = NotAFile(path); !notAFile.empty()) {
        error = notAFile + " (left untouched)";
        return false;
    }
    const std::string base = path.string() + ".broken-" + UtcStamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = base + "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (errno == ENOENT) {
            where = "(nothing left at " + path.string() + ")";
            return true;
        }
        const int saved = errno;
        error = "cannot rename " + path.string() + " to " + target + ": " + Reason(saved);
        return false;
    }
    const std::filesystem::path folderPath = FolderOf(path);
    FileDescriptor folder(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0) {
        hooks.sync(folder.Get(), folderPath.string());
    }
    where = target;
    return true;
}

std::filesystem::path DefaultSavePath() {
    std::filesystem::path dataHome;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, as the XDG base directory rules say.
    if (xdg != nullptr && xdg[0] == '/') {
        dataHome = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || home[0] == '\0') {
            const passwd* user = ::getpwuid(::getuid());
            home = user != nullptr ? user->pw_dir : nullptr;
        }
        dataHome = home != nullptr && home[0] != '\0' ? std::filesystem::path(home) / ".local" / "share"
                                                      : std::filesystem::current_path();
    }
    const std::filesystem::path folder = dataHome / "tollivar";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error(logs::Prefs,
                   "PREFS: cannot create the save folder " + folder.string() + ": " + ec.message());
    }
    return folder / "save.txt";
}

} // namespace engine
