#include "ServePath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace server {
namespace fs = std::filesystem;

namespace {

ResolvedPath Refuse(PathVerdict verdict, std::string reason) {
    return ResolvedPath{verdict, {}, std::move(reason)};
}

// The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
// compare below 0x20 and be refused as a control byte.
bool HasControlByte(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

std::string Lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return out;
}

// Escapes a browser never needs for our file names but an attacker uses to hide dots, separators, NUL
// bytes or a second layer of encoding from a naive check.
constexpr std::array<std::string_view, 6> kForbiddenEscapes{"%2e", "%2f", "%5c", "%00", "%25", "%u"};

// Checks the path as received on the wire; returns the refusal reason or an empty string.
std::string CheckRaw(std::string_view rawPath) {
    if (rawPath.empty() || rawPath.front() != '/') {
        return "request target is not an absolute path";
    }
    if (rawPath.find('\\') != std::string_view::npos) {
        return "backslash in request path";
    }
    if (HasControlByte(rawPath)) {
        return "control byte in request path";
    }
    // Escapes may use either case, so "%2E" and "%2e" both have to match the lower-case list. Only
    // this copy is lowered.
    const std::string lowered = Lowered(rawPath);
    for (std::string_view escape : kForbiddenEscapes) {
        if (lowered.find(escape) != std::string::npos) {
            return "forbidden escape " + std::string(escape) + " in request path";
        }
    }
    return {};
}

// Checks the decoded path; returns the refusal reason or an empty string.
std::string CheckDecoded(std::string_view decodedPath) {
    if (decodedPath.empty() || decodedPath.front() != '/') {
        return "decoded path is not absolute";
    }
    // HasControlByte below would catch a NUL too; testing it first gives the log a more exact
    // reason.
    if (decodedPath.find('\0') != std::string_view::npos) {
        return "NUL byte in decoded path";
    }
    if (decodedPath.find('\\') != std::string_view::npos) {
        return "backslash in decoded path";
    }
    // One decoding pass has already been made, so a file whose name holds a percent sign cannot be
    // requested.
    if (decodedPath.find('%') != std::string_view::npos) {
        return "percent sign left after decoding (double encoding)";
    }
    if (HasControlByte(decodedPath)) {
        return "control byte in decoded path";
    }
    return {};
}

// Splits "/a/b/c" into its segments; a trailing "/" names a folder and adds no segment. Empty segments
// ("//") and segments starting with a dot (".", "..", hidden files) are refused.
bool SplitSegments(std::string_view decodedPath, std::vector<std::string_view>& segments,
                   std::string& reason) {
    // Needs the leading "/" that CheckDecoded guarantees, because substr(1) throws on an empty
    // view. "/a/b/" becomes "a/b/", yields "a" and "b", and ends with nothing left; "/" yields no
    // segments. The segments are views into decodedPath and live no longer than its text.
    std::string_view rest = decodedPath.substr(1);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (segment.empty()) {
            reason = "empty path segment";
            return false;
        }
        if (segment.front() == '.') {
            reason = "path segment starting with a dot";
            return false;
        }
        segments.push_back(segment);
        if (slash == std::string_view::npos) {
            break;
        }
        rest = rest.substr(slash + 1);
    }
    return true;
}

} // namespace

fs::path CanonicalRoot(const fs::path& root) {
    // Resolves symlinks in the root itself. IsInside compares names only, so a root that kept a
    // link would never match the resolved candidates.
    fs::path canonical = fs::canonical(root);
    if (!fs::is_directory(canonical)) {
        throw std::invalid_argument("not a folder: " + root.string());
    }
    return canonical;
}

// Compares whole components rather than characters: with root "/srv/web", "/srv/web/a.js" is
// inside, while "/srv/web2/a.js" is not, because "web" differs from "web2". Both paths must be
// canonical, since a ".." would be compared as an ordinary name.
bool IsInside(const fs::path& root, const fs::path& candidate) {
    auto rootIt = root.begin();
    auto candidateIt = candidate.begin();
    for (; rootIt != root.end(); ++rootIt, ++candidateIt) {
        // A trailing separator shows up as an empty last component; it matches anything.
        if (rootIt->empty() && std::next(rootIt) == root.end()) {
            return true;
        }
        if (candidateIt == candidate.end() || *rootIt != *candidateIt) {
            return false;
        }
    }
    return true;
}

ResolvedPath ResolveRequestPath(const fs::path& root, std::string_view rawPath,
                                std::string_view decodedPath) {
    if (std::string reason = CheckRaw(rawPath); !reason.empty()) {
        return Refuse(PathVerdict::Malformed, std::move(reason));
    }
    if (std::string reason = CheckDecoded(decodedPath); !reason.empty()) {
        return Refuse(PathVerdict::Malformed, std::move(reason));
    }
    std::vector<std::string_view> segments;
    std::string reason;
    if (!SplitSegments(decodedPath, segments, reason)) {
        return Refuse(PathVerdict::Malformed, std::move(reason));
    }

    fs::path candidate = root;
    for (std::string_view segment : segments) {
        candidate /= fs::path(segment);
    }
    std::error_code error;
    fs::path real = fs::weakly_canonical(candidate, error);
    if (error) {
        return Refuse(PathVerdict::NotFound, "cannot resolve: " + error.message());
    }
    if (!IsInside(root, real)) {
        return Refuse(PathVerdict::Outside, "resolves outside the served folder");
    }
    const bool namesFolder = decodedPath.back() == '/';
    const bool isFolder = fs::is_directory(real, error);
    if (namesFolder && !isFolder) {
        // "/index.html/" names a folder that is not there, as on any file system.
        return Refuse(PathVerdict::NotFound, "a file name followed by /");
    }
    if (isFolder) {
        // The folder's index.html may itself be a symlink: resolve and check it again.
        real = fs::weakly_canonical(real / "index.html", error);
        if (error) {
            return Refuse(PathVerdict::NotFound, "cannot resolve index: " + error.message());
        }
        if (!IsInside(root, real)) {
            return Refuse(PathVerdict::Outside, "index resolves outside the served folder");
        }
    }
    if (!fs::is_regular_file(real, error)) {
        return Refuse(PathVerdict::NotFound, "no such file");
    }
    return ResolvedPath{PathVerdict::Ok, std::move(real), {}};
}

std::string ContentTypeFor(const fs::path& file) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kTypes{{
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".css", "text/css; charset=utf-8"},
        {".png", "image/png"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
        {".ico", "image/x-icon"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
    }};
    // Only the last extension counts, in any case: "app.min.JS" gives ".js".
    const std::string extension = Lowered(file.extension().string());
    for (const auto& [known, type] : kTypes) {
        if (extension == known) {
            return std::string(type);
        }
    }
    return "application/octet-stream";
}

} // namespace server
