#include "HttpServer.h"

#include "ConnectionWatch.h"

#include <microhttpd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

namespace server {
namespace {

// Under attack the library may have the same thing to say thousands of times a second ("connection limit
// reached"); a few lines a second tell the story without filling the disk.
void ThrottledLog(void*, const char* format, va_list arguments) {
    static std::mutex mutex;
    static std::time_t second = 0;
    static int printed = 0;
    static long dropped = 0;
    constexpr int kLinesPerSecond = 10;
    std::lock_guard lock(mutex);
    const std::time_t now = std::time(nullptr);
    if (now != second) {
        if (dropped > 0) {
            std::fprintf(stderr, "tollivar-server: (%ld more messages of the HTTP library dropped)\n",
                         dropped);
        }
        second = now;
        printed = 0;
        dropped = 0;
    }
    if (printed >= kLinesPerSecond) {
        ++dropped;
        return;
    }
    ++printed;
    std::fputs("tollivar-server: ", stderr);
    std::vfprintf(stderr, format, arguments);
}

ConnectionSlot* SlotOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info == nullptr ? nullptr : static_cast<ConnectionSlot*>(info->socket_context);
}

void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                  MHD_ConnectionNotificationCode code) {
    auto& watch = static_cast<HttpServer*>(cls)->Watch();
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        auto* slot = new ConnectionSlot;
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        slot->fd = info == nullptr ? -1 : info->connect_fd;
        *socketContext = slot;
        if (slot->fd >= 0) {
            watch.Opened(*slot);
        }
        return;
    }
    auto* slot = static_cast<ConnectionSlot*>(*socketContext);
    if (slot != nullptr) {
        watch.Closed(*slot);
        delete slot;
        *socketContext = nullptr;
    }
}

// Called with the request line's target before any decoding: the path checks need it as sent.
void* OnRequestLine(void*, const char* uri, MHD_Connection* connection) {
    if (ConnectionSlot* slot = SlotOf(connection)) {
        slot->rawTarget = uri;
    }
    return nullptr;
}

void OnRequestDone(void* cls, MHD_Connection* connection, void**, MHD_RequestTerminationCode) {
    if (ConnectionSlot* slot = SlotOf(connection)) {
        static_cast<HttpServer*>(cls)->Watch().ResponseSent(*slot);
    }
}

MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<HttpRequest*>(cls)->headers.emplace_back(key, value == nullptr ? "" : value);
    return MHD_YES;
}

size_t HeadBytes(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info =
        MHD_get_connection_info(connection, MHD_CONNECTION_INFO_REQUEST_HEADER_SIZE);
    return info == nullptr ? 0 : info->header_size;
}

MHD_Result Queue(MHD_Connection* connection, HttpResponse& response) {
    MHD_Response* answer = nullptr;
    if (response.file && response.file->length > 0) {
        FileBody& file = *response.file;
        const int fd = file.fd.Release();
        answer = MHD_create_response_from_fd_at_offset64(file.length, fd, file.offset);
        if (answer == nullptr) {
            FileDescriptor closing(fd);
        }
    } else {
        // Copied into the response: headers and body then leave in one write.
        answer = MHD_create_response_from_buffer(response.body.size(), response.body.data(),
                                                 MHD_RESPMEM_MUST_COPY);
    }
    if (answer == nullptr) {
        return MHD_NO;
    }
    for (const auto& [name, value] : response.headers) {
        MHD_add_response_header(answer, name.c_str(), value.c_str());
    }
    const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(response.status), answer);
    MHD_destroy_response(answer);
    return queued;
}

HttpRequest ReadRequest(MHD_Connection* connection, const ConnectionSlot& slot, const char* url,
                        const char* method, const char* version, size_t maxHeaders) {
    HttpRequest request;
    request.method = method;
    request.target = slot.rawTarget;
    request.path = url;
    request.version = version;
    const auto count =
        static_cast<size_t>(MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr));
    if (count <= maxHeaders) {
        request.headers.reserve(count);
        MHD_get_connection_values(connection, MHD_HEADER_KIND, CollectHeader, &request);
    } else {
        request.headers.resize(count); // only the count matters: the head is refused
    }
    return request;
}

// The library calls this once the head is in, then once per piece of body, then once more with no data.
// A response queued at the first call closes the connection after it, so refusals go out then and
// answers at the last call.
MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char* version, const char*, size_t* uploadSize, void** requestContext) {
    auto& self = *static_cast<HttpServer*>(cls);
    ConnectionSlot* slot = SlotOf(connection);
    if (slot == nullptr) {
        return MHD_NO;
    }
    if (*requestContext == nullptr) {
        *requestContext = slot;
        self.Watch().HeadReceived(*slot);
        slot->pending = ReadRequest(connection, *slot, url, method, version, self.Limits().maxHeaders);
        if (std::optional<HttpResponse> refusal =
                CheckRequestHead(*slot->pending, HeadBytes(connection), self.Limits())) {
            slot->pending.reset();
            return Queue(connection, *refusal);
        }
        return MHD_YES;
    }
    if (*uploadSize != 0 || !slot->pending) {
        *uploadSize = 0;
        return MHD_YES;
    }
    HttpResponse response = self.RequestHandler()(*slot->pending);
    slot->pending.reset();
    return Queue(connection, response);
}

} // namespace

unsigned DefaultThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
}

std::optional<HttpResponse> CheckRequestHead(const HttpRequest& request, size_t headBytes,
                                             const ServerLimits& limits) {
    if (request.headers.size() > limits.maxHeaders || headBytes > limits.maxHeadBytes) {
        HttpResponse refused = ErrorResponse(431, "Request header fields too large");
        refused.SetHeader("Connection", "close");
        return refused;
    }
    // The routes serve GET and HEAD, which carry no body: one would only keep the connection busy.
    const std::string_view length = request.Header("Content-Length");
    if ((!length.empty() && length != "0") || !request.Header("Transfer-Encoding").empty()) {
        HttpResponse refused = ErrorResponse(413, "Request bodies are not accepted");
        refused.SetHeader("Connection", "close");
        return refused;
    }
    const size_t hosts = request.HeaderCount("Host");
    if ((request.version == MHD_HTTP_VERSION_1_1 && hosts == 0) || hosts > 1) {
        HttpResponse refused = ErrorResponse(400, "Bad request: HTTP/1.1 needs exactly one Host header");
        refused.SetHeader("Connection", "close");
        return refused;
    }
    return std::nullopt;
}

HttpServer::HttpServer(ServerLimits limits, Handler handler)
    : limits_(limits), handler_(std::move(handler)),
      watch_(std::make_unique<ConnectionWatch>(limits.headTimeout, limits.sendTimeout)) {}

HttpServer::~HttpServer() {
    Stop();
}

bool HttpServer::Start(ListenSocket socket, std::string& error) {
    unsigned flags = MHD_USE_ERROR_LOG | MHD_USE_EPOLL_INTERNAL_THREAD;
    if (socket.ipv6) {
        flags |= MHD_USE_IPv6;
    }
    // The library's pool per connection holds the request head and the response's headers.
    const size_t connectionMemory = 2 * limits_.maxHeadBytes + 4096;
    std::vector<MHD_OptionItem> options{
        {MHD_OPTION_LISTEN_SOCKET, socket.fd.Get(), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, limits_.maxConnections, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits_.maxConnectionsPerAddress, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, limits_.idleSeconds, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(connectionMemory), nullptr},
        {MHD_OPTION_STRICT_FOR_CLIENT, 1, nullptr},
    };
    if (limits_.threads > 1) { // the library warns about a pool of one
        options.push_back({MHD_OPTION_THREAD_POOL_SIZE, limits_.threads, nullptr});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    // Callbacks go through the variadic list: the option array stores function pointers as data pointers.
    daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, OnRequest, this, MHD_OPTION_EXTERNAL_LOGGER,
                               ThrottledLog, nullptr, MHD_OPTION_NOTIFY_CONNECTION, OnConnection, this,
                               MHD_OPTION_URI_LOG_CALLBACK, OnRequestLine, this, MHD_OPTION_NOTIFY_COMPLETED,
                               OnRequestDone, this, MHD_OPTION_ARRAY, options.data(), MHD_OPTION_END);
    if (daemon_ == nullptr) {
        error = "the HTTP library could not start on port " + std::to_string(socket.port);
        return false;
    }
    socket.fd.Release(); // the library closes it when it stops
    port_ = socket.port;
    return true;
}

void HttpServer::Stop() {
    if (daemon_ != nullptr) {
        MHD_stop_daemon(daemon_);
        daemon_ = nullptr;
    }
}

} // namespace server
