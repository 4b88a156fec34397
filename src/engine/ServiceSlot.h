#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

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

// The scene components that draw a service's dialogs, latest first: each adds itself as it wakes
// and goes with its scene.
template <class Presenter> class PresenterList {
public:
    int Add(Presenter presenter) {
        list_.emplace_back(nextId_, std::move(presenter));
        return nextId_++;
    }
    void Remove(int id) {
        std::erase_if(list_, [id](const auto& entry) { return entry.first == id; });
    }
    // The latest one, or null when the scene has none.
    const Presenter* latest() const { return list_.empty() ? nullptr : &list_.back().second; }

private:
    std::vector<std::pair<int, Presenter>> list_;
    int nextId_ = 1;
};

} // namespace engine
