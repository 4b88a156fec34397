// Requests to the save API as raw bytes, from a chosen loopback address (127.x.y.z), so that the tests
// can be many clients at once and send what no client library would.
#pragma once

#include "RawHttp.h"

#include <nlohmann/json.hpp>

#include <string>

namespace savetest {

struct ApiAnswer {
    servertest::RawResponse raw;
    int status() const { return raw.status; }
    std::string header(const std::string& name) const { return raw.Header(name); }
    const std::string& body() const { return raw.body; }
    nlohmann::json json() const { return nlohmann::json::parse(raw.body, nullptr, false); }
    std::string error() const {
        const nlohmann::json parsed = json();
        return parsed.is_object() && parsed.contains("error") && parsed["error"].is_string()
                   ? parsed["error"].get<std::string>()
                   : "(no error field in: " + raw.body + ")";
    }
};

struct ApiClient {
    int port = 0;
    std::string source = "127.0.0.1";

    // headers end each in CRLF; a body gets its Content-Length unless the headers frame it already.
    ApiAnswer Send(const std::string& method, const std::string& target, const std::string& headers = "",
                   const std::string& body = "", bool addLength = true) const {
        std::string request =
            method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers;
        if (addLength && (!body.empty() || method == "PUT" || method == "POST")) {
            request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        }
        request += "\r\n" + body;
        const int fd = servertest::ConnectLoopback(port, source.c_str());
        if (fd < 0) {
            return {};
        }
        for (size_t sent = 0; sent < request.size();) {
            const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                break;
            }
            sent += static_cast<size_t>(n);
        }
        std::string raw;
        char buffer[8192];
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
            raw.append(buffer, static_cast<size_t>(n));
        }
        close(fd);
        return {servertest::ParseResponse(raw)};
    }

    static std::string Bearer(const std::string& token) { return "Authorization: Bearer " + token + "\r\n"; }
    static std::string IfMatch(long long generation) {
        return "If-Match: \"" + std::to_string(generation) + "\"\r\n";
    }
};

} // namespace savetest
