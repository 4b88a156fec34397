#include "GameServer.h"

#include "NetworkTime.h"
#include "ServePath.h"
#include "StaticFiles.h"

#include <cstdio>
#include <sstream>

namespace server {
namespace fs = std::filesystem;

namespace {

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
    case PathVerdict::Malformed: {
        HttpResponse refused = ErrorResponse(400, "Bad request");
        refused.SetHeader("Connection", "close");
        refused.logLine = "refused " + Printable(request.target) + ": " + resolved.reason;
        return refused;
    }
    case PathVerdict::Outside: {
        HttpResponse refused = ErrorResponse(403, "Forbidden");
        refused.logLine = "refused " + Printable(request.target) + ": " + resolved.reason;
        return refused;
    }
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
