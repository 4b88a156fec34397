#include "HttpServer.h"

#include "ConnectionWatch.h"
#include "ThrottledLog.h"

#include <microhttpd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <vector>

namespace server {
namespace {

// The library's messages go through the server's throttled log: under attack it may have the same thing
// to say thousands of times a second.
void LibraryLog(void* cls, const char* format, va_list arguments) {
    char line[ThrottledLog::kMaxLineBytes + 1];
    std::vsnprintf(line, sizeof line, format, arguments);
    std::string_view text = line;
    while (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    static_cast<HttpServer*>(cls)->Log().Write("messages of the HTTP library", text);
}

// Written straight to the socket of a connection past the cap, before anything is read from it.
constexpr std::string_view kBusyAnswer = "HTTP/1.1 503 Service Unavailable\r\n"
                                         "Retry-After: 1\r\n"
                                         "Cache-Control: no-store\r\n"
                                         "Content-Type: text/plain; charset=utf-8\r\n"
                                         "Content-Length: 17\r\n"
                                         "Connection: close\r\n"
                                         "\r\n"
                                         "Server too busy\r\n";

void Admit(HttpServer& self, ConnectionSlot& slot) {
    switch (self.Watch().Opened(slot)) {
    case ConnectionWatch::Admission::Admitted:
        return;
    case ConnectionWatch::Admission::TookSlot:
        self.Log().Write("connections past the cap given the slot of a waiting request head",
                         "connection from " + slot.address +
                             " past the cap: a connection waiting for its request head was cut to make room");
        return;
    case ConnectionWatch::Admission::Refused:
        // The socket is new and empty: the short answer fits its buffer whole, and the library sees the end
        // of the stream at its next wake-up and closes it.
        send(slot.fd, kBusyAnswer.data(), kBusyAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        shutdown(slot.fd, SHUT_RDWR);
        self.Log().Write("connections refused past the cap",
                         "refused a connection from " + slot.address + ": every slot is busy answering");
        return;
    }
}

ConnectionSlot* SlotOf(MHD_Connection* connection) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info == nullptr ? nullptr : static_cast<ConnectionSlot*>(info->socket_context);
}

void OnConnection(void* cls, MHD_Connection* connection, void** socketContext,
                  MHD_ConnectionNotificationCode code) {
    auto& self = *static_cast<HttpServer*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
        auto* slot = new ConnectionSlot;
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
        slot->fd = info == nullptr ? -1 : info->connect_fd;
        const MHD_ConnectionInfo* client =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
        slot->addressGroup = AddressGroup(client == nullptr ? nullptr : client->client_addr);
        slot->address = AddressText(client == nullptr ? nullptr : client->client_addr);
        *socketContext = slot;
        if (slot->fd >= 0) {
            Admit(self, *slot);
        }
        return;
    }
    auto* slot = static_cast<ConnectionSlot*>(*socketContext);
    if (slot != nullptr) {
        self.Watch().Closed(*slot);
        delete slot;
        *socketContext = nullptr;
    }
}

// Called with the request line's target before any decoding: the path checks need it as sent.
void* OnRequestLine(void*, const char* uri, MHD_Connection* connection) {
    if (ConnectionSlot* slot = SlotOf(connection)) {
        slot->rawTarget = uri;
        slot->rawTargetAt = uri;
    }
    return nullptr;
}

void OnRequestDone(void* cls, MHD_Connection* connection, void**, MHD_RequestTerminationCode) {
    if (ConnectionSlot* slot = SlotOf(connection)) {
        static_cast<HttpServer*>(cls)->Watch().ResponseSent(*slot);
    }
}

struct HeaderSeen {
    std::string name;
    std::string value;
    const char* nameAt;
    const char* valueEnd;
};

MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, size_t keySize, const char* value,
                         size_t valueSize) {
    auto& seen = *static_cast<std::vector<HeaderSeen>*>(cls);
    const std::string_view text = value == nullptr ? std::string_view{} : std::string_view(value, valueSize);
    seen.push_back({std::string(key, keySize), std::string(text), key, text.data() + text.size()});
    return MHD_YES;
}

// The library parses a head in place and hands out its pieces as C strings, so a NUL byte the client sent
// cuts a target or a header value short without a word: "GET /index.html\0../x" would read as
// "/index.html". What was cut off is still there, between the end of the piece and the start of the next
// one, where only the separators the library overwrote (and spaces) belong. A piece found cut gets a NUL
// put back at its end, and the head checks refuse it. Nothing is read outside the head as received.
bool CutAtNul(const char* end, const char* next) {
    if (end == nullptr || next == nullptr || next < end) {
        return false;
    }
    return std::any_of(end, next,
                       [](char c) { return c != '\0' && c != '\r' && c != '\n' && c != ' ' && c != '\t'; });
}

void PutBackCutNuls(HttpRequest& request, const ConnectionSlot& slot, const char* method, const char* version,
                    size_t headBytes, std::vector<HeaderSeen>& seen) {
    // The target ends where the library wrote a NUL over the space before the version.
    if (slot.rawTargetAt != nullptr && version != slot.rawTargetAt + slot.rawTarget.size() + 1) {
        request.target += '\0';
    }
    const char* headEnd = method + headBytes;
    for (size_t i = 0; i < seen.size(); ++i) {
        const char* next = i + 1 < seen.size() ? seen[i + 1].nameAt : headEnd;
        if (seen[i].valueEnd > method && next <= headEnd && CutAtNul(seen[i].valueEnd, next)) {
            seen[i].value += '\0';
        }
    }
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
    request.peerAddress = slot.address;
    const auto count =
        static_cast<size_t>(MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr));
    if (count > maxHeaders) {
        request.headers.resize(count); // only the count matters: the head is refused
        return request;
    }
    std::vector<HeaderSeen> seen;
    seen.reserve(count);
    MHD_get_connection_values_n(connection, MHD_HEADER_KIND, CollectHeader, &seen);
    PutBackCutNuls(request, slot, method, version, HeadBytes(connection), seen);
    request.headers.reserve(count);
    for (HeaderSeen& header : seen) {
        request.headers.emplace_back(std::move(header.name), std::move(header.value));
    }
    return request;
}

// Refusals and failures the routes report go to the throttled log.
MHD_Result Answer(HttpServer& self, MHD_Connection* connection, HttpResponse& response) {
    if (!response.logLine.empty()) {
        self.Log().Write("refused requests", response.logLine);
    }
    return Queue(connection, response);
}

// The library calls this once the head is in, then once per piece of body, then once more with no data.
// A response queued at the first call closes the connection after it, so refusals go out then and
// answers at the last call.
MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                     const char* version, const char* uploadData, size_t* uploadSize, void** requestContext) {
    auto& self = *static_cast<HttpServer*>(cls);
    ConnectionSlot* slot = SlotOf(connection);
    if (slot == nullptr || slot->cut.load()) {
        return MHD_NO; // a connection cut or refused gets no answer: it is closing
    }
    if (*requestContext == nullptr) {
        *requestContext = slot;
        self.Watch().HeadReceived(*slot);
        slot->pending = ReadRequest(connection, *slot, url, method, version, self.Limits().maxHeaders);
        const BodyRule body = self.BodyRuleFor(*slot->pending);
        if (std::optional<HttpResponse> refusal =
                CheckRequestHead(*slot->pending, HeadBytes(connection), self.Limits(), body)) {
            slot->pending.reset();
            return Answer(self, connection, *refusal);
        }
        slot->pendingBodyCap = body.maxBytes;
        return MHD_YES;
    }
    if (*uploadSize != 0) {
        // The head check held Content-Length to the cap; the cap holds here too, whatever arrives.
        if (slot->pending && slot->pending->body.size() + *uploadSize <= slot->pendingBodyCap) {
            slot->pending->body.append(uploadData, *uploadSize);
        } else {
            slot->pending.reset();
        }
        *uploadSize = 0;
        return MHD_YES;
    }
    if (!slot->pending) {
        return MHD_YES; // refused at its head: the refusal is queued already
    }
    HttpResponse response = self.RequestHandler()(*slot->pending);
    slot->pending.reset();
    return Answer(self, connection, response);
}

} // namespace

unsigned DefaultThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
}

HttpServer::HttpServer(ServerLimits limits, Handler handler, BodyPolicy bodies)
    : limits_(limits), handler_(std::move(handler)), bodies_(std::move(bodies)),
      log_(std::make_unique<ThrottledLog>(limits.logLinesPerSecond)),
      watch_(
          std::make_unique<ConnectionWatch>(limits.headTimeout, limits.sendTimeout, limits.maxConnections)) {}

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
        // The cap is the watch's: the library's is twice it, room for the connections it is still closing
        // (cut ones, refused ones), so that it never stops accepting and leaves a client in the listen queue.
        {MHD_OPTION_CONNECTION_LIMIT, 2 * limits_.maxConnections, nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, limits_.maxConnectionsPerAddress, nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, limits_.idleSeconds, nullptr},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(connectionMemory), nullptr},
        // At 1 the library closes a connection whose target holds a space without a word; the head checks
        // refuse that with 400, and check Host themselves.
        {MHD_OPTION_STRICT_FOR_CLIENT, 0, nullptr},
    };
    if (limits_.threads > 1) { // the library warns about a pool of one
        options.push_back({MHD_OPTION_THREAD_POOL_SIZE, limits_.threads, nullptr});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});
    // Callbacks go through the variadic list: the option array stores function pointers as data pointers.
    daemon_ = MHD_start_daemon(flags, 0, nullptr, nullptr, OnRequest, this, MHD_OPTION_EXTERNAL_LOGGER,
                               LibraryLog, this, MHD_OPTION_NOTIFY_CONNECTION, OnConnection, this,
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
