#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from other threads (the answer of an HTTP request). The engine
// owns one and runs what was posted at the start of each frame. Worker threads keep it by shared
// pointer, so a post that arrives after the engine is gone is dropped, never run on freed state.
class MainThreadQueue {
public:
    // Any thread. Returns false (and drops the action) once the queue is closed.
    bool Post(std::function<void()> action) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) {
            return false;
        }
        pending_.push_back(std::move(action));
        return true;
    }

    // Main thread: runs everything posted so far, in order. Posts made meanwhile wait for the next call.
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(pending_);
        }
        for (auto& action : batch) {
            action();
        }
    }

    // The engine is going: later posts are dropped, and so is what was left.
    void Close() {
        std::vector<std::function<void()>> dropped;
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(pending_);
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    bool closed_ = false;
};

} // namespace engine
