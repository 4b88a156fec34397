/*
 * Picks the answer for one request: the method is checked first, then the clock's path, and
 * whatever is left is looked up as a file. ResolveRequestPath gives a verdict on the path, and
 * ServeStaticFile runs only when that verdict is Ok. Nothing is kept between calls; root and clock
 * come in as arguments.
 */
#include "GameServer.h"

#include "NetworkTime.h"
#include "ServePath.h"
#include "StaticFiles.h"

#include <cstdio>
#include <iostream>
#include <sstream>

namespace server {
namespace fs = std::filesystem;

namespace {

// Keeps a hostile target from writing control bytes into the log.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so a client can't fake an escape: a newline is logged as
        // \x0a, while those four characters sent literally are logged as \x5cx0a.
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

HttpResponse ServeTime(const Clock& clock) {
    HttpResponse response;
    response.SetHeader("Cache-Control", "no-store");
    response.SetHeader("Content-Type", "text/plain; charset=utf-8");
    response.body = FormatNetworkTime(clock());
    return response;
}

HttpResponse ServeFile(const HttpRequest& request, const fs::path& root) {
    const ResolvedPath resolved = ResolveRequestPath(root, request.RawPath(), request.path);
    switch (resolved.verdict) {
    case PathVerdict::Ok:
        break;
    case PathVerdict::Malformed:
        std::cerr << "tollivar-server: refused " << Printable(request.target) << ": " << resolved.reason
                  << "\n";
        return ErrorResponse(400, "Bad request");
    case PathVerdict::Outside:
        std::cerr << "tollivar-server: refused " << Printable(request.target) << ": " << resolved.reason
                  << "\n";
        return ErrorResponse(403, "Forbidden");
    case PathVerdict::NotFound:
        return ErrorResponse(404, "Not found");
    }
    return ServeStaticFile(request, root, resolved.file);
}

} // namespace

HttpResponse HandleRequest(const HttpRequest& request, const fs::path& root, const Clock& clock) {
    if (request.method != "GET" && request.method != "HEAD") {
        HttpResponse refused = ErrorResponse(405, "Method not allowed");
        refused.SetHeader("Allow", "GET, HEAD");
        return refused;
    }
    // Compared after decoding and before the file lookup, so /%74ime reaches the clock too, and a
    // file named time directly under root is not served here.
    if (request.path == kTimePath) {
        return ServeTime(clock);
    }
    return ServeFile(request, root);
}

std::string AddressToOpen(const std::string& host, int port) {
    std::string shown = host;
    // A wildcard address is for binding, not for opening, so the loopback of the same family takes
    // its place.
    if (host.empty() || host == "0.0.0.0") {
        shown = "127.0.0.1";
    } else if (host == "::") {
        shown = "[::1]";
    } else if (host.find(':') != std::string::npos) {
        shown = "[" + host + "]";
    }
    std::ostringstream out;
    out << "http://" << shown << ":" << port << "/";
    return out.str();
}

} // namespace server
