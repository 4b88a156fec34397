#pragma once

#include <functional>
#include <vector>

namespace engine {

// A list of listeners that a widget calls in the order they were added.
class UiEvent {
public:
    void AddListener(std::function<void()> listener) {
        if (listener) {
            listeners_.push_back(std::move(listener));
        }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }
    // A listener may add or remove listeners: this call runs the ones there were when it began.
    void Invoke() const {
        auto listeners = listeners_;
        for (const auto& listener : listeners) {
            listener();
        }
    }

private:
    std::vector<std::function<void()>> listeners_;
};

class ButtonClickedEvent : public UiEvent {};

} // namespace engine
