// Sends one file of the web page: the precompressed copy the browser accepts, validators so that a reload
// costs a 304, the cache policy, and a single byte range when one is asked for.
#pragma once

#include "HttpMessage.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace server {

// Files with a version in their address change address when they change, so browsers keep them for a
// year; everything else (the page itself) is revalidated on every load.
inline constexpr const char* kCacheVersioned = "public, max-age=31536000, immutable";
inline constexpr const char* kCacheRevalidate = "no-cache";

// Whether the address names one version of a file: a "v=" query parameter, or a name with a hash part of
// at least 8 hexadecimal digits ("tollivar.3f2a9c1b.wasm", "font-0123abcd.woff").
bool IsVersioned(std::string_view query, const std::filesystem::path& file);

// Why the files under root (canonical) cannot be opened the way the server opens them, or "".
std::string CheckFilesCanBeOpened(const std::filesystem::path& root);

// file is the canonical path of a regular file inside root (from ResolveRequestPath).
HttpResponse ServeStaticFile(const HttpRequest& request, const std::filesystem::path& root,
                             const std::filesystem::path& file);

// "Sun, 06 Nov 1994 08:49:37 GMT" for a time in seconds since 1970, and back (-1 when unreadable).
std::string HttpDate(long long seconds);
long long ParseHttpDate(std::string_view text);

} // namespace server
