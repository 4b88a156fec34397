#pragma once

#include <memory>
#include <utility>

namespace engine {

// The installed backend of one device service: the platform's own, made on first use, until a test
// or the runner installs another. Main thread only, like every service call.
template <class T> class ServiceSlot {
public:
    template <class Make> T& Get(Make make) {
        if (!backend_) {
            backend_ = make();
        }
        return *backend_;
    }
    // Installs `next` (null: the platform's again) and returns the one it replaces.
    std::shared_ptr<T> Swap(std::shared_ptr<T> next) {
        auto previous = std::move(backend_);
        backend_ = std::move(next);
        return previous;
    }

private:
    std::shared_ptr<T> backend_;
};

} // namespace engine
