#include "StaticFiles.h"

#include "ByteRange.h"
#include "ContentCoding.h"
#include "ServePath.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <linux/openat2.h>
#include <optional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace server {
namespace fs = std::filesystem;

namespace {

// One stored copy of the file: the file itself or its .br or .gz sibling, opened.
struct Representation {
    FileDescriptor fd;
    // Filled by fstat when the copy is opened. Length, tag and date all come from this one
    // snapshot.
    struct stat info {};
    ContentCoding coding = ContentCoding::Identity;
};

int OpenWithoutSymlinks(const fs::path& file) {
    open_how how{};
    how.flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(syscall(SYS_openat2, AT_FDCWD, file.c_str(), &how, sizeof how));
}

// 2 s and 5 ns give 2000000005. The 64-bit result lasts until the year 2262.
long long ModifiedNanoseconds(const struct stat& info) {
    return static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
}

// Opens a regular file without blocking on anything else (a FIFO swapped in after the path check), and
// without following any symlink: file is canonical, so one met now appeared after the path was checked
// (a file or a folder of the served tree swapped for a link out of it) and the open fails instead.
std::optional<Representation> Open(const fs::path& file, ContentCoding coding, int& error) {
    Representation representation;
    representation.coding = coding;
    representation.fd = FileDescriptor(OpenWithoutSymlinks(file));
    if (!representation.fd) {
        error = errno;
        return std::nullopt;
    }
    if (fstat(representation.fd.Get(), &representation.info) != 0 || !S_ISREG(representation.info.st_mode)) {
        error = EINVAL;
        return std::nullopt;
    }
    return representation;
}

// The precompressed sibling the browser accepts, if the build left one that is still inside the folder
// and not older than the file (a stale copy would serve old code).
std::optional<Representation> OpenCompressed(const HttpRequest& request, const fs::path& root,
                                             const fs::path& file, const struct stat& original) {
    const CodingChoice accepted = AcceptedCodings(request.Header("Accept-Encoding"));
    // Brotli is tried first, so it wins whenever both are accepted and usable. A copy that is
    // missing, outside the root or too old only moves the search on to gzip, then to the plain
    // file.
    for (ContentCoding coding : {ContentCoding::Brotli, ContentCoding::Gzip}) {
        if ((coding == ContentCoding::Brotli && !accepted.brotli) ||
            (coding == ContentCoding::Gzip && !accepted.gzip)) {
            continue;
        }
        // The suffix is added to the full name: "app.js" has "app.js.br", not "app.br".
        const fs::path sibling = file.string() + (coding == ContentCoding::Brotli ? ".br" : ".gz");
        std::error_code ignored;
        // The sibling may be a symlink of its own, and the check made on the file says nothing
        // about where that leads.
        const fs::path real = fs::weakly_canonical(sibling, ignored);
        if (ignored || !IsInside(root, real)) {
            continue;
        }
        int error = 0;
        std::optional<Representation> compressed = Open(real, coding, error);
        // Compressors that keep the file's time may keep only its seconds.
        if (compressed && compressed->info.st_mtim.tv_sec >= original.st_mtim.tv_sec) {
            return compressed;
        }
    }
    return std::nullopt;
}

// Strong validator of one stored copy: its size, its modification time and its coding.
std::string EntityTag(const Representation& representation) {
    char tag[64];
    // Hexadecimal size, then time, then the coding for a compressed copy. A plain file of 255
    // bytes modified at exactly 1 s gets "ff-3b9aca00", quotes included. The coding keeps the tags
    // of two copies apart even if size and time agree.
    std::snprintf(tag, sizeof tag, "\"%llx-%llx%s%s\"",
                  static_cast<unsigned long long>(representation.info.st_size),
                  static_cast<unsigned long long>(ModifiedNanoseconds(representation.info)),
                  representation.coding == ContentCoding::Identity ? "" : "-",
                  std::string(CodingName(representation.coding)).c_str());
    return tag;
}

// If-None-Match holds "*" or a list of tags; weak ones ("W/...") match by their opaque part.
bool TagListMatches(std::string_view list, std::string_view tag) {
    while (!list.empty()) {
        // Splitting at each comma works because the tags made by EntityTag contain none. For the
        // list "a", W/"b" the second element loses its space, then its W/, and matches the tag
        // "b".
        const size_t comma = list.find(',');
        std::string_view element = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
        while (!element.empty() && element.front() == ' ') {
            element.remove_prefix(1);
        }
        while (!element.empty() && element.back() == ' ') {
            element.remove_suffix(1);
        }
        if (element.substr(0, 2) == "W/") {
            element.remove_prefix(2);
        }
        if (element == "*" || element == tag) {
            return true;
        }
    }
    return false;
}

// If-None-Match, when sent, decides alone, even if the date would say otherwise: the tag sees
// nanoseconds and size, the date only whole seconds. A missing or unreadable date gives -1, which
// leads to a full answer.
bool NotModified(const HttpRequest& request, std::string_view tag, long long modifiedSeconds) {
    if (const std::string_view noneMatch = request.Header("If-None-Match"); !noneMatch.empty()) {
        return TagListMatches(noneMatch, tag);
    }
    const std::string_view since = request.Header("If-Modified-Since");
    const long long sinceSeconds = since.empty() ? -1 : ParseHttpDate(since);
    return sinceSeconds >= 0 && modifiedSeconds <= sinceSeconds;
}

// A range only counts when If-Range (if sent) still names this copy.
ByteRange RangeAsked(const HttpRequest& request, std::string_view tag, std::string_view lastModified,
                     uint64_t size) {
    const std::string_view ifRange = request.Header("If-Range");
    // Compared as exact text with both validators. A weak tag, or the same moment written in
    // another date format, does not match, and the range is dropped.
    if (!ifRange.empty() && ifRange != tag && ifRange != lastModified) {
        return {};
    }
    return ParseByteRange(request.Header("Range"), size);
}

// Small bodies are read now, so that the headers and the body leave in one write; larger ones are sent
// from the file by the kernel.
void SetBody(HttpResponse& response, FileBody file) {
    constexpr uint64_t kReadAtOnce = 64 * 1024;
    // 65536 bytes are still read here, 65537 are not. An empty file reads 0 of 0 bytes and gets an
    // empty body.
    if (file.length <= kReadAtOnce) {
        std::string body(file.length, '\0');
        const ssize_t read = pread(file.fd.Get(), body.data(), body.size(), static_cast<off_t>(file.offset));
        // On a failed or short read the descriptor is still held, so the body falls through to
        // being sent from the file.
        if (read == static_cast<ssize_t>(body.size())) {
            response.body = std::move(body);
            return;
        }
    }
    response.file = std::move(file);
}

// Moves the descriptor out of representation for a whole or partial body, so the caller must not
// read from it afterwards.
void SetRangeAnswer(HttpResponse& response, Representation& representation, const ByteRange& range) {
    const auto size = static_cast<uint64_t>(representation.info.st_size);
    char contentRange[96];
    switch (range.kind) {
    case ByteRange::Kind::Whole:
        SetBody(response, FileBody{std::move(representation.fd), 0, size});
        return;
    case ByteRange::Kind::Part:
        response.status = 206;
        // Both ends are inclusive: the first 100 bytes of 1000 are "bytes 0-99/1000". Three
        // 20-digit numbers would still fit the buffer.
        std::snprintf(contentRange, sizeof contentRange, "bytes %llu-%llu/%llu",
                      static_cast<unsigned long long>(range.first),
                      static_cast<unsigned long long>(range.last), static_cast<unsigned long long>(size));
        response.SetHeader("Content-Range", contentRange);
        SetBody(response, FileBody{std::move(representation.fd), range.first, range.Length()});
        return;
    case ByteRange::Kind::Unsatisfiable:
    case ByteRange::Kind::Several:
        break;
    }
    // One range or none: several would let a small request ask for the same bytes thousands of times.
    response.status = 416;
    response.body = range.kind == ByteRange::Kind::Several ? "Only one byte range is served\n"
                                                           : "Range not satisfiable\n";
    response.SetHeader("Content-Type", "text/plain; charset=utf-8");
    std::snprintf(contentRange, sizeof contentRange, "bytes */%llu", static_cast<unsigned long long>(size));
    response.SetHeader("Content-Range", contentRange);
}

bool IsHexHash(std::string_view part) {
    return part.size() >= 8 && part.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

} // namespace

std::string CheckFilesCanBeOpened(const fs::path& root) {
    const FileDescriptor probe(OpenWithoutSymlinks(root));
    if (!probe && errno == ENOSYS) {
        return "this system cannot open files without following symlinks (openat2 needs Linux 5.6 or later)";
    }
    return probe ? "" : std::string("cannot open ") + root.string() + ": " + std::strerror(errno);
}

bool IsVersioned(std::string_view query, const fs::path& file) {
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view parameter = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        // "v=" with nothing after it does not count; "a=1&v=3" does, through its second parameter.
        if (parameter.size() > 2 && parameter.substr(0, 2) == "v=") {
            return true;
        }
    }
    // The stem drops only the last extension: "tollivar.3f2a9c1b.wasm" leaves "tollivar.3f2a9c1b",
    // and the part after the last dot or dash is tested. A name without either is not versioned.
    const std::string stem = file.stem().string();
    const size_t separator = stem.find_last_of(".-");
    return separator != std::string::npos && IsHexHash(std::string_view(stem).substr(separator + 1));
}

HttpResponse ServeStaticFile(const HttpRequest& request, const fs::path& root, const fs::path& file) {
    int error = 0;
    std::optional<Representation> original = Open(file, ContentCoding::Identity, error);
    if (!original && (error == ELOOP || error == ENOENT || error == ENOTDIR)) {
        // Changed since the path was checked: gone, or a symlink now (ELOOP).
        HttpResponse gone = ErrorResponse(404, "Not found");
        gone.logLine = "not served " + Printable(request.target) + ": " + file.string() +
                       (error == ELOOP ? " turned into a symlink" : " went away") + " after its check";
        return gone;
    }
    if (!original) {
        HttpResponse failed = ErrorResponse(500, "Cannot read file");
        failed.logLine = "cannot read " + file.string() + ": " + std::strerror(error);
        return failed;
    }
    // A range is counted in the bytes of the file itself, whatever the browser accepts.
    const bool ranged = !request.Header("Range").empty();
    std::optional<Representation> compressed =
        ranged ? std::nullopt : OpenCompressed(request, root, file, original->info);
    Representation& chosen = compressed ? *compressed : *original;

    HttpResponse response;
    const std::string tag = EntityTag(chosen);
    const long long modifiedSeconds = static_cast<long long>(chosen.info.st_mtim.tv_sec);
    const std::string lastModified = HttpDate(modifiedSeconds);
    response.SetHeader("Cache-Control",
                       IsVersioned(request.Query(), file) ? kCacheVersioned : kCacheRevalidate);
    response.SetHeader("ETag", tag);
    response.SetHeader("Last-Modified", lastModified);
    response.SetHeader("Vary", "Accept-Encoding");
    if (NotModified(request, tag, modifiedSeconds)) {
        response.status = 304;
        return response;
    }
    response.SetHeader("Content-Type", ContentTypeFor(file));
    response.SetHeader("X-Content-Type-Options", "nosniff");
    response.SetHeader("Accept-Ranges", "bytes");
    if (chosen.coding != ContentCoding::Identity) {
        response.SetHeader("Content-Encoding", std::string(CodingName(chosen.coding)));
    }
    SetRangeAnswer(response, chosen,
                   RangeAsked(request, tag, lastModified, static_cast<uint64_t>(chosen.info.st_size)));
    return response;
}

std::string HttpDate(long long seconds) {
    // Own tables in the order of tm_wday and tm_mon keep the names English in any locale, as HTTP
    // requires.
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[utc.tm_wday], utc.tm_mday,
                  kMonths[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

long long ParseHttpDate(std::string_view text) {
    static constexpr std::string_view kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char day[4] = {};
    char month[4] = {};
    std::tm utc{};
    // sscanf needs a terminated string, which a view does not promise. The cut also bounds the
    // work on a long header.
    const std::string copy(text.substr(0, 64));
    if (std::sscanf(copy.c_str(), "%3s, %d %3s %d %d:%d:%d GMT", day, &utc.tm_mday, month, &utc.tm_year,
                    &utc.tm_hour, &utc.tm_min, &utc.tm_sec) != 7) {
        return -1;
    }
    // The position gives the month: "Nov" is found at 30, and 30 / 3 is 10, counted from 0. The
    // remainder test refuses matches across two names, such as "anF" at 1, and the length test
    // refuses a lone "J".
    const size_t monthAt = kMonths.find(month);
    if (std::strlen(month) != 3 || monthAt == std::string_view::npos || monthAt % 3 != 0 ||
        utc.tm_year < 1970) {
        return -1;
    }
    utc.tm_mon = static_cast<int>(monthAt / 3);
    utc.tm_year -= 1900;
    // timegm reads the fields as UTC; mktime would shift them by the server's time zone.
    return static_cast<long long>(timegm(&utc));
}

} // namespace server
