// Keeps the server's connection slots for the clients that use them. Two things go wrong without it:
//
// - The HTTP library's own timeout restarts at every byte, so a sender dripping one header line every few
//   seconds would hold a connection for ever: here each request head must be complete within a fixed time
//   of the connection opening (or of the previous response ending), and each response sent within another.
// - With every slot taken by slow heads (a slowloris from a few dozen addresses stays under the cap per
//   address), a new client would wait in the listen queue until a deadline frees one. Here a connection
//   past the cap takes the slot of one that is still waiting for its request head, from the address that
//   holds the most slots, oldest first; only when every slot is busy answering is it refused at once.
//   This is how nginx drains its idle keep-alive connections when it runs out, extended to heads that
//   are started but not finished: a slot is given to whoever will use it now.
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
#include <unordered_map>
#include <unordered_set>

struct sockaddr;

namespace server {

// What the server keeps for one open connection.
struct ConnectionSlot {
    int fd = -1;
    uint64_t addressGroup = 0;            // see AddressGroup
    std::string address;                  // the client's address, for the log
    std::atomic<int64_t> deadline{0};     // steady-clock nanoseconds
    std::atomic<int64_t> waitingSince{0}; // when it began to wait for a request head; 0 while answering
    std::atomic<bool> cut{false};         // shut down by the watch; closing
    bool holdsSlot = false;               // counts against the cap (guarded by the watch's mutex)
    const char* rawTargetAt = nullptr;    // where the library holds the target, to find a NUL in it
    std::string rawTarget;                // the current request's target as received
    std::optional<HttpRequest> pending;   // its head, until the library asks for the answer
    size_t pendingBodyCap = 0;            // the most body bytes its route takes
};

// The client's address as one number: IPv4 addresses whole, IPv6 ones by their /64, since one host
// usually holds a whole /64 (an IPv4 address written in IPv6 counts as IPv4).
uint64_t AddressGroup(const sockaddr* address);
// "203.0.113.5", "2001:db8::1", or "?".
std::string AddressText(const sockaddr* address);

class ConnectionWatch {
public:
    using Clock = std::chrono::steady_clock;

    enum class Admission {
        Admitted, // under the cap
        TookSlot, // past the cap: a connection waiting for its head was cut to make room
        Refused,  // past the cap with every slot busy answering: to be refused at once
    };

    ConnectionWatch(std::chrono::milliseconds headTimeout, std::chrono::milliseconds sendTimeout,
                    unsigned maxConnections);
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // Called by the library's threads as a connection opens and closes; Closed comes before the socket
    // is closed, so a cut never reaches a reused descriptor. A refused slot is marked cut.
    Admission Opened(ConnectionSlot& slot);
    void Closed(ConnectionSlot& slot);
    // The request head is in: the response must be sent within the send timeout.
    void HeadReceived(ConnectionSlot& slot) const;
    // A response is sent: the next request head must arrive within the head timeout.
    void ResponseSent(ConnectionSlot& slot) const;

    // Since the start: connections cut for a deadline, cut to make room, and refused past the cap.
    uint64_t CutCount() const { return cutCount_.load(); }
    uint64_t MadeRoomCount() const { return madeRoomCount_.load(); }
    uint64_t RefusedCount() const { return refusedCount_.load(); }

private:
    void Run();
    void CutOverdue();
    ConnectionSlot* OldestWaitingOfBusiestAddress() const;
    void TakeSlot(ConnectionSlot& slot);
    void GiveBackSlot(ConnectionSlot& slot);
    bool Cut(ConnectionSlot& slot);
    static int64_t Now();

    const int64_t headTimeout_;
    const int64_t sendTimeout_;
    const unsigned maxConnections_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::unordered_set<ConnectionSlot*> open_;
    unsigned slotsHeld_ = 0;
    std::unordered_map<uint64_t, unsigned> slotsByAddress_;
    std::atomic<uint64_t> cutCount_{0};
    std::atomic<uint64_t> madeRoomCount_{0};
    std::atomic<uint64_t> refusedCount_{0};
    std::thread thread_;
};

} // namespace server
