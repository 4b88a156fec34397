// The HTTP side of the game's server, on libmicrohttpd: a few threads that each wait on many connections
// (so slow clients cost a socket each, never a thread), the limits that keep one client or many from
// taking the server down, and one handler that turns an HttpRequest into an HttpResponse.
#pragma once

#include "HttpMessage.h"
#include "ListenSocket.h"
#include "RequestHead.h"
#include "ServerLimits.h"

#include <functional>
#include <memory>
#include <string>

struct MHD_Daemon;

namespace server {

class ConnectionWatch;
class ThrottledLog;

class HttpServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    // Which requests may carry a body (asked once their head is in); without one, none may.
    using BodyPolicy = std::function<BodyRule(const HttpRequest&)>;

    HttpServer(ServerLimits limits, Handler handler, BodyPolicy bodies = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Serves on the socket (taken over) until Stop; false with error set when the library refuses.
    bool Start(ListenSocket socket, std::string& error);
    void Stop();

    int Port() const { return port_; }
    const ServerLimits& Limits() const { return limits_; }
    const Handler& RequestHandler() const { return handler_; }
    BodyRule BodyRuleFor(const HttpRequest& request) const { return bodies_ ? bodies_(request) : BodyRule{}; }
    ConnectionWatch& Watch() { return *watch_; }
    ThrottledLog& Log() { return *log_; }

private:
    ServerLimits limits_;
    Handler handler_;
    BodyPolicy bodies_;
    std::unique_ptr<ThrottledLog> log_;
    std::unique_ptr<ConnectionWatch> watch_;
    MHD_Daemon* daemon_ = nullptr;
    int port_ = 0;
};

} // namespace server
