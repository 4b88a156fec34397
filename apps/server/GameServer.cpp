#include "GameServer.h"

#include "NetworkTime.h"
#include "ServePath.h"

#include <httplib.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace server {
namespace fs = std::filesystem;

namespace {

// The request target up to its query, exactly as it came over the wire.
std::string_view RawPath(const httplib::Request& request) {
    std::string_view target = request.target;
    return target.substr(0, target.find('?'));
}

// Keeps a hostile target from writing control bytes into the log.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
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

void SetError(httplib::Response& response, int status, const char* text) {
    response.status = status;
    response.set_content(std::string(text) + "\n", "text/plain; charset=utf-8");
}

void ServeTime(httplib::Response& response, const Clock& clock) {
    response.set_header("Cache-Control", "no-store");
    response.set_content(FormatNetworkTime(clock()), "text/plain; charset=utf-8");
}

void ServeFile(const httplib::Request& request, httplib::Response& response, const fs::path& root) {
    const ResolvedPath resolved = ResolveRequestPath(root, RawPath(request), request.path);
    switch (resolved.verdict) {
    case PathVerdict::Ok:
        break;
    case PathVerdict::Malformed:
        std::cerr << "tollivar-server: refused " << Printable(request.target) << ": " << resolved.reason
                  << "\n";
        return SetError(response, 400, "Bad request");
    case PathVerdict::Outside:
        std::cerr << "tollivar-server: refused " << Printable(request.target) << ": " << resolved.reason
                  << "\n";
        return SetError(response, 403, "Forbidden");
    case PathVerdict::NotFound:
        return SetError(response, 404, "Not found");
    }

    std::ifstream in(resolved.file, std::ios::binary);
    std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) {
        std::cerr << "tollivar-server: cannot read " << resolved.file.string() << "\n";
        return SetError(response, 500, "Cannot read file");
    }
    // Rebuilt files must show on the next reload.
    response.set_header("Cache-Control", "no-cache");
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(std::move(body), ContentTypeFor(resolved.file));
}

} // namespace

void InstallRoutes(httplib::Server& http, const fs::path& root, Clock clock) {
    // Everything is dispatched here, before the library's regex routing: the path checks must see every
    // target, including ones a route pattern would not match.
    http.set_pre_routing_handler(
        [root, clock = std::move(clock)](const httplib::Request& request, httplib::Response& response) {
            if (request.method != "GET" && request.method != "HEAD") {
                response.set_header("Allow", "GET, HEAD");
                SetError(response, 405, "Method not allowed");
            } else if (request.path == kTimePath) {
                ServeTime(response, clock);
            } else {
                ServeFile(request, response, root);
            }
            return httplib::Server::HandlerResponse::Handled;
        });
}

std::string AddressToOpen(const std::string& host, int port) {
    std::string shown = host;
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
