// Cuts connections that overstay a deadline however they trickle bytes. The HTTP library's own timeout
// restarts at every byte, so a sender dripping one header line every few seconds would hold a connection
// for ever: here each request head must be complete within a fixed time of the connection opening (or of
// the previous response ending), and each response sent within another.
#pragma once

#include "HttpMessage.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>

namespace server {

// What the server keeps for one open connection.
struct ConnectionSlot {
    int fd = -1;
    std::atomic<int64_t> deadline{0}; // steady-clock nanoseconds
    std::atomic<bool> cut{false};
    std::string rawTarget;              // the current request's target as received
    std::optional<HttpRequest> pending; // its head, until the library asks for the answer
};

class ConnectionWatch {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionWatch(std::chrono::milliseconds headTimeout, std::chrono::milliseconds sendTimeout);
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // Called by the library's threads as a connection opens and closes; Closed comes before the socket
    // is closed, so a cut never reaches a reused descriptor.
    void Opened(ConnectionSlot& slot);
    void Closed(ConnectionSlot& slot);
    // The request head is in: the response must be sent within the send timeout.
    void HeadReceived(ConnectionSlot& slot) const;
    // A response is sent: the next request head must arrive within the head timeout.
    void ResponseSent(ConnectionSlot& slot) const;

    // How many connections were cut since the start.
    uint64_t CutCount() const { return cutCount_.load(); }

private:
    void Run();
    void CutOverdue();
    static int64_t Now();

    const int64_t headTimeout_;
    const int64_t sendTimeout_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::unordered_set<ConnectionSlot*> open_;
    std::atomic<uint64_t> cutCount_{0};
    std::thread thread_;
};

} // namespace server
