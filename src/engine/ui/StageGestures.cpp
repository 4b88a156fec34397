#include "engine/ui/StageGestures.h"

#include <algorithm>

namespace engine {

namespace {

Vector2 AtHeight(float share) {
    return {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * share};
}

} // namespace

bool StageGestures::Room() const {
    const auto waiting = std::count_if(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(),
                                       [](const Event& e) { return e.lastOfGesture; });
    return waiting < kMostWaiting;
}

void StageGestures::Throw() {
    if (!Room()) {
        return;
    }
    const Vector2 centre = AtHeight(0.5f);
    events_.push_back({Kind::Down, centre});
    events_.push_back({Kind::Up, centre, true});
}

void StageGestures::Swipe() {
    if (!Room()) {
        return;
    }
    // 400 to 1600 on the 1920 px reference screen: up the stage, clear of the header and the menu.
    const Vector2 from = AtHeight(400.0f / 1920.0f), to = AtHeight(1600.0f / 1920.0f);
    events_.push_back({Kind::Down, from});
    for (int i = 1; i <= kSwipeFrames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kSwipeFrames);
        events_.push_back({Kind::Move, i == kSwipeFrames ? to : from + (to - from) * t});
    }
    events_.push_back({Kind::Up, to, true});
}

void StageGestures::FeedNext(InputQueue& input) {
    if (!busy()) {
        return;
    }
    const Event next = events_[next_++];
    if (next_ == events_.size()) {
        events_.clear();
        next_ = 0;
    }
    switch (next.kind) {
    case Kind::Down:
        input.PointerDown(next.at);
        break;
    case Kind::Move:
        input.PointerMove(next.at);
        break;
    case Kind::Up:
        input.PointerUp(next.at);
        break;
    }
}

} // namespace engine
