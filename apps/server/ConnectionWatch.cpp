#include "ConnectionWatch.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <tuple>

namespace server {

namespace {
// IPv4 addresses are numbered inside ffff:ffff::/32, a part of multicast no client sends from.
constexpr uint64_t kIpv4Groups = 0xffffffffULL << 32;
} // namespace

uint64_t AddressGroup(const sockaddr* address) {
    if (address == nullptr) {
        return 0;
    }
    if (address->sa_family == AF_INET) {
        return kIpv4Groups | ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    }
    if (address->sa_family != AF_INET6) {
        return 0;
    }
    const auto& bytes = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr)) {
        uint32_t v4 = 0;
        std::memcpy(&v4, bytes + 12, sizeof v4);
        return kIpv4Groups | ntohl(v4);
    }
    uint64_t prefix = 0;
    for (int i = 0; i < 8; ++i) {
        prefix = prefix << 8 | bytes[i];
    }
    return prefix;
}

std::string AddressText(const sockaddr* address) {
    char text[INET6_ADDRSTRLEN] = "?";
    if (address != nullptr && address->sa_family == AF_INET) {
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    } else if (address != nullptr && address->sa_family == AF_INET6) {
        inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text, sizeof text);
    }
    return text;
}

ConnectionWatch::ConnectionWatch(std::chrono::milliseconds headTimeout, std::chrono::milliseconds sendTimeout,
                                 unsigned maxConnections)
    : headTimeout_(std::chrono::nanoseconds(headTimeout).count()),
      sendTimeout_(std::chrono::nanoseconds(sendTimeout).count()), maxConnections_(maxConnections),
      thread_([this] { Run(); }) {}

ConnectionWatch::~ConnectionWatch() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

int64_t ConnectionWatch::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

ConnectionWatch::Admission ConnectionWatch::Opened(ConnectionSlot& slot) {
    const int64_t now = Now();
    slot.deadline = now + headTimeout_;
    slot.waitingSince = now;
    std::lock_guard lock(mutex_);
    open_.insert(&slot);
    if (slotsHeld_ < maxConnections_) {
        TakeSlot(slot);
        return Admission::Admitted;
    }
    if (ConnectionSlot* waiting = OldestWaitingOfBusiestAddress(); waiting != nullptr && Cut(*waiting)) {
        ++madeRoomCount_;
        TakeSlot(slot);
        return Admission::TookSlot;
    }
    slot.cut = true;
    ++refusedCount_;
    return Admission::Refused;
}

void ConnectionWatch::Closed(ConnectionSlot& slot) {
    std::lock_guard lock(mutex_);
    open_.erase(&slot);
    GiveBackSlot(slot);
}

void ConnectionWatch::HeadReceived(ConnectionSlot& slot) const {
    slot.waitingSince = 0;
    slot.deadline = Now() + sendTimeout_;
}

void ConnectionWatch::ResponseSent(ConnectionSlot& slot) const {
    const int64_t now = Now();
    slot.deadline = now + headTimeout_;
    slot.waitingSince = now;
}

// The address holding the most slots gives one up first, so a client of its own address is never the one
// to make room while a crowd from fewer addresses is there; among its connections, the longest waiting.
ConnectionSlot* ConnectionWatch::OldestWaitingOfBusiestAddress() const {
    ConnectionSlot* chosen = nullptr;
    std::tuple<unsigned, int64_t> best{0, 0};
    for (ConnectionSlot* slot : open_) {
        const int64_t since = slot->waitingSince.load();
        if (!slot->holdsSlot || since == 0 || slot->cut.load()) {
            continue;
        }
        const std::tuple<unsigned, int64_t> rank{slotsByAddress_.at(slot->addressGroup), -since};
        if (chosen == nullptr || rank > best) {
            chosen = slot;
            best = rank;
        }
    }
    return chosen;
}

void ConnectionWatch::TakeSlot(ConnectionSlot& slot) {
    slot.holdsSlot = true;
    ++slotsHeld_;
    ++slotsByAddress_[slot.addressGroup];
}

void ConnectionWatch::GiveBackSlot(ConnectionSlot& slot) {
    if (!slot.holdsSlot) {
        return;
    }
    slot.holdsSlot = false;
    --slotsHeld_;
    if (--slotsByAddress_[slot.addressGroup] == 0) {
        slotsByAddress_.erase(slot.addressGroup);
    }
}

// The library sees the end of the stream on its next wake-up and closes the connection its usual way; the
// descriptor stays valid until Closed, which needs the lock held here. The slot is free at once.
bool ConnectionWatch::Cut(ConnectionSlot& slot) {
    if (slot.cut.exchange(true)) {
        return false;
    }
    GiveBackSlot(slot);
    shutdown(slot.fd, SHUT_RDWR);
    return true;
}

void ConnectionWatch::Run() {
    // A tenth of the shorter timeout (at most 100 ms) keeps a cut within a few percent of its deadline.
    const auto period = std::chrono::nanoseconds(
        std::clamp<int64_t>(std::min(headTimeout_, sendTimeout_) / 10, 1000000, 100000000));
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period, [this] { return stopping_; })) {
        CutOverdue();
    }
}

void ConnectionWatch::CutOverdue() {
    const int64_t now = Now();
    for (ConnectionSlot* slot : open_) {
        if (slot->deadline.load() <= now && !slot->cut.load()) {
            ++cutCount_; // counted first: whoever sees the connection end sees it counted
            Cut(*slot);
        }
    }
}

} // namespace server
