// Maps a request path onto a file inside the served folder, refusing anything that could lead outside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace server {

enum class PathVerdict {
    Ok,
    Malformed, // the request path itself is unsafe or not a plain path
    Outside,   // a plain path whose real location (after symlinks) is outside the folder
    NotFound,  // inside the folder but no regular file there
};

struct ResolvedPath {
    PathVerdict verdict = PathVerdict::Malformed;
    std::filesystem::path file; // set when verdict is Ok: canonical path of the file to send
    std::string reason;         // one line for the log when verdict is not Ok
};

// The canonical form of the folder to serve; throws std::filesystem::filesystem_error if it does not exist,
// std::invalid_argument if it is not a folder.
std::filesystem::path CanonicalRoot(const std::filesystem::path& root);

// rawPath is the request target before any "?" exactly as received; decodedPath is the same after one
// percent-decoding pass (done by the HTTP library). root must come from CanonicalRoot. "/" and folders
// map to their index.html.
ResolvedPath ResolveRequestPath(const std::filesystem::path& root, std::string_view rawPath,
                                std::string_view decodedPath);

// Whether candidate (canonical) is root itself or lies below it.
bool IsInside(const std::filesystem::path& root, const std::filesystem::path& candidate);

// Content-Type for a file name; application/octet-stream for anything not listed.
std::string ContentTypeFor(const std::filesystem::path& file);

} // namespace server
