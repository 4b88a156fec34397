#pragma once

namespace engine {

// Told of every frame the platform steps and of every trip to the background, in the order the
// game meets them: a recorder of the session. Main thread only.
class FrameWatcher {
public:
    virtual ~FrameWatcher() = default;
    // Before anything of the frame runs, with the length it is stepped with.
    virtual void FrameBegins(float dt) = 0;
    // After the frame's last work (the end-of-frame callbacks and a scene load included).
    virtual void FrameEnded() = 0;
    // The app went to the background (true) or came back (false); the clock was read already and
    // the components have heard of it.
    virtual void PauseChanged(bool paused) = 0;
};

} // namespace engine
