#pragma once

// Touches made for a player who has no pointer: a tap at the stage's centre ("Throw") and a swipe
// up the stage ("Swipe"), fed to the engine's input one event a frame, as a finger's would be. They
// go the way of any touch, so whatever the game does not take at that moment stays untaken.

#include "engine/Input.h"

#include <cstddef>
#include <vector>

namespace engine {

class StageGestures {
public:
    // Frames a swipe moves over; its path is the runner's usual `swipe 540 400 540 1600 8`.
    static constexpr int kSwipeFrames = 8;
    // Gestures waiting beyond this many are dropped (a key held down must not queue a minute).
    static constexpr int kMostWaiting = 3;

    void Throw();
    void Swipe();
    // Before each frame: the next event of the gesture under way, if any.
    void FeedNext(InputQueue& input);
    bool busy() const { return next_ < events_.size(); }

private:
    enum class Kind { Down, Move, Up };
    struct Event {
        Kind kind;
        Vector2 at;
        bool lastOfGesture = false;
    };
    bool Room() const;

    // The gestures waiting, as events; those before next_ are fed already.
    std::vector<Event> events_;
    std::size_t next_ = 0;
};

} // namespace engine
