// The HTTP side of the game's server, on libmicrohttpd: a few threads that each wait on many connections
// (so slow clients cost a socket each, never a thread), the limits that keep one client or many from
// taking the server down, and one handler that turns an HttpRequest into an HttpResponse.
#pragma once

#include "HttpMessage.h"
#include "ListenSocket.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct MHD_Daemon;

namespace server {

class ConnectionWatch;

// One thread per core, at least 2 and at most 8: past that the loopback and the clients are the limit.
unsigned DefaultThreads();

struct ServerLimits {
    unsigned maxConnections = 1000;               // in all; more are closed as they come
    unsigned maxConnectionsPerAddress = 64;       // from one client address
    std::chrono::milliseconds headTimeout{10000}; // a request head, from the connection opening or the
                                                  // previous response ending, however it trickles in
    std::chrono::milliseconds sendTimeout{60000}; // a response, from its request head
    unsigned idleSeconds = 10;                    // no byte either way
    size_t maxHeaders = 64;                       // header lines in one request
    size_t maxHeadBytes = 16 * 1024;              // request line and headers
    unsigned threads = DefaultThreads();
};

// Refuses a request head the limits or HTTP/1.1 do not allow (400 or 431); nothing when it is fine.
// headBytes is the size of the request line and headers as received.
std::optional<HttpResponse> CheckRequestHead(const HttpRequest& request, size_t headBytes,
                                             const ServerLimits& limits);

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    HttpServer(ServerLimits limits, Handler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves on the socket (taken over) until Stop; false with error set when the library refuses.
    bool Start(ListenSocket socket, std::string& error);
    void Stop();

    int Port() const { return port_; }
    const ServerLimits& Limits() const { return limits_; }
    const Handler& RequestHandler() const { return handler_; }
    ConnectionWatch& Watch() { return *watch_; }

private:
    ServerLimits limits_;
    Handler handler_;
    std::unique_ptr<ConnectionWatch> watch_;
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
};

} // namespace server
