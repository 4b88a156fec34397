// Sends one request as raw bytes over a loopback socket, so that no client library tidies the path first.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <map>
#include <stdexcept>
#include <string>

namespace servertest {

struct RawResponse {
    int status = 0;
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;
    std::string raw;

    // The header's value, or "" when it was not sent; name in lower case.
    std::string Header(const std::string& name) const {
        const auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

// A request or answer as text for a test's message: control bytes as \xNN.
inline std::string Printable(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += std::string("\\x") + kHex[byte >> 4] + kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

inline RawResponse ParseResponse(const std::string& raw) {
    RawResponse response;
    response.raw = raw;
    const size_t headEnd = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos) {
        return response;
    }
    response.status = std::stoi(raw.substr(9, 3));
    size_t line = raw.find("\r\n") + 2;
    while (line < headEnd) {
        const size_t next = raw.find("\r\n", line);
        const std::string header = raw.substr(line, next - line);
        const size_t colon = header.find(':');
        if (colon != std::string::npos) {
            std::string name = header.substr(0, colon);
            for (char& c : name) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            response.headers[name] = header.substr(header.find_first_not_of(' ', colon + 1));
        }
        line = next + 2;
    }
    response.body = raw.substr(headEnd + 4);
    return response;
}

// A loopback connection with a 5 s receive timeout, from source (any 127.x.y.z address); -1 on failure.
inline int ConnectLoopback(int port, const char* source = "127.0.0.1") {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return -1;
    }
    timeval timeout{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Sends request exactly as given and reads until the server closes the connection.
inline RawResponse SendWhole(int port, const std::string& request) {
    const int fd = ConnectLoopback(port);
    if (fd < 0) {
        throw std::runtime_error("connect failed");
    }
    for (size_t sent = 0; sent < request.size();) {
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    std::string raw;
    char buffer[4096];
    for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        raw.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return ParseResponse(raw);
}

// requestHead is everything before the headers, e.g. "GET /x HTTP/1.1"; headers are added before Host,
// each ending in CRLF. The connection is closed after.
inline RawResponse SendRaw(int port, const std::string& requestHead, const std::string& headers = "") {
    return SendWhole(port, requestHead + "\r\n" + headers + "Host: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

inline RawResponse Get(int port, const std::string& target, const std::string& headers = "") {
    return SendRaw(port, "GET " + target + " HTTP/1.1", headers);
}

} // namespace servertest
