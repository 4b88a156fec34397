#include "ConnectionWatch.h"

#include <algorithm>
#include <sys/socket.h>

namespace server {

ConnectionWatch::ConnectionWatch(std::chrono::milliseconds headTimeout, std::chrono::milliseconds sendTimeout)
    : headTimeout_(std::chrono::nanoseconds(headTimeout).count()),
      sendTimeout_(std::chrono::nanoseconds(sendTimeout).count()), thread_([this] { Run(); }) {}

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

void ConnectionWatch::Opened(ConnectionSlot& slot) {
    slot.deadline = Now() + headTimeout_;
    std::lock_guard lock(mutex_);
    open_.insert(&slot);
}

void ConnectionWatch::Closed(ConnectionSlot& slot) {
    std::lock_guard lock(mutex_);
    open_.erase(&slot);
}

void ConnectionWatch::HeadReceived(ConnectionSlot& slot) const {
    slot.deadline = Now() + sendTimeout_;
}

void ConnectionWatch::ResponseSent(ConnectionSlot& slot) const {
    slot.deadline = Now() + headTimeout_;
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
        if (slot->deadline.load() <= now && !slot->cut.exchange(true)) {
            // The library sees the end of the stream on its next wake-up and closes the connection its usual
            // way; the descriptor stays valid until Closed, which needs this lock.
            ++cutCount_; // counted first: whoever sees the connection end sees it counted
            shutdown(slot->fd, SHUT_RDWR);
        }
    }
}

} // namespace server
