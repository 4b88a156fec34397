// A server on a loopback port that answers each path with raw bytes written in the test: any
// status line, no headers at all, a body cut off, a pause in the middle. For clients facing
// servers that misbehave. It stops, and closes every connection, when it goes out of scope.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// What the server sends for one path: the pieces in turn, each after its pause; then it closes
// the connection (or holds it open, silent, until the client goes).
struct ScriptedReply {
    struct Piece {
        std::string bytes;
        int pauseMs = 0; // before the piece
    };
    std::vector<Piece> pieces;
    bool holdOpen = false;

    // A complete answer with its length: "HTTP/1.1 <status>" and the body.
    static ScriptedReply Http(const std::string& body, const std::string& status = "200 OK",
                              const std::string& extraHeaders = "") {
        return Raw("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                   std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body);
    }
    static ScriptedReply Raw(const std::string& bytes) { return ScriptedReply{{{bytes, 0}}, false}; }
};

class ScriptedServer {
public:
    ScriptedServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 16) != 0) {
            throw std::runtime_error("the scripted server cannot listen on loopback");
        }
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }

    ~ScriptedServer() {
        stopping_ = true;
        acceptor_.join();
        for (auto& t : connections_) {
            t.join();
        }
        close(listener_);
    }

    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    void Route(const std::string& path, ScriptedReply reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(reply);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    int requests() const { return requests_; }

private:
    void Accept() {
        while (!stopping_) {
            pollfd p{listener_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) {
                continue;
            }
            const int fd = accept(listener_, nullptr, nullptr);
            if (fd >= 0) {
                connections_.emplace_back([this, fd] { Serve(fd); });
            }
        }
    }

    // Waits up to ms, in small steps, unless the server stops first.
    bool Pause(int ms) {
        for (int waited = 0; waited < ms && !stopping_; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return !stopping_;
    }

    void Serve(int fd) {
        std::string request;
        char buffer[2048];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !stopping_) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) {
                continue;
            }
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                close(fd);
                return;
            }
            request.append(buffer, static_cast<std::size_t>(n));
        }
        ++requests_;
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        ScriptedReply reply = ScriptedReply::Http("no such path\n", "404 Not Found");
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto it = routes_.find(path); it != routes_.end()) {
                reply = it->second;
            }
        }
        for (const auto& piece : reply.pieces) {
            if (!Pause(piece.pauseMs)) {
                break;
            }
            send(fd, piece.bytes.data(), piece.bytes.size(), MSG_NOSIGNAL);
        }
        if (reply.holdOpen) {
            // Until the client hangs up or the server stops.
            while (!stopping_) {
                pollfd p{fd, POLLIN, 0};
                if (poll(&p, 1, 20) > 0 && recv(fd, buffer, sizeof buffer, 0) <= 0) {
                    break;
                }
            }
        }
        close(fd);
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, ScriptedReply> routes_;
    std::thread acceptor_;
    std::vector<std::thread> connections_; // the acceptor's own until it is joined
};

} // namespace testsupport
