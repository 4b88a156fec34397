#pragma once

// One start of the game on the headless device, from the app's launch to its close: an engine on
// a store that outlives it, its frames, and what a finger does on the screen and on one object.
// Scenario files and the simulated player both play through it.

#include "Scenario.h"
#include "SceneQueries.h"

#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class AutoFlush;
class Engine;
class GameObject;
class PreferenceStore;
} // namespace engine

namespace sim {

// Registers the scenes on a fresh engine; false (after logging why) when they cannot be made.
using SceneRegistrar = std::function<bool(engine::Engine&)>;

class GameSession {
public:
    // The app is launched on `store`, which must outlive the session; no scene is loaded yet.
    explicit GameSession(engine::PreferenceStore& store);
    // Closes the app if it is still open.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Null once the app is closed.
    engine::Engine* engine() { return engine_.get(); }

    // Registers the scenes, loads `scene` and plays its first frame (unless `firstFrame` is false,
    // as a recording's own frames follow). Empty when the scene runs, otherwise why it does not.
    std::string Start(const SceneRegistrar& registerScenes, const std::string& scene, bool firstFrame = true);

    void Frame(float seconds = kFrameSeconds);
    void Frames(int count, float seconds = kFrameSeconds);
    // A finger down on the screen for one frame, then lifted for one.
    void Tap(engine::Vector2 at);
    // Down at `from` for a frame, then `heldFrames` frames moving to `to` in even steps, then up.
    void Swipe(engine::Vector2 from, engine::Vector2 to, int heldFrames);
    // A finger's recorded path: down at the first step, moved at each one between, up at the last,
    // each followed by one frame of its own length.
    void Touch(const std::vector<FingerStep>& path);
    // A finger on the object alone (its handlers and its button) for `heldFrames` frames, then
    // lifted with a frame after it, when a finger could press it (CanPress); nothing otherwise.
    PressOutcome Press(engine::GameObject& object, int heldFrames = 1);
    // The app goes to the background (true) or comes back (false).
    void SetPaused(bool paused);
    // The app quits: the scene's objects are destroyed, and may still write keys while they go.
    void Close();

    // The last error line the log took since the session began; "no reason was logged" if none.
    const std::string& LastError() const { return lastError_; }

    // Frames played since the session began.
    std::int64_t frameCount() const { return frameCount_; }
    // Called after every frame from now on.
    void WatchFrames(std::function<void()> watcher) { watcher_ = std::move(watcher); }

private:
    std::function<void()> watcher_;
    std::int64_t frameCount_ = 0;
    int sinkId_ = 0;
    std::string lastError_ = "no reason was logged";
    std::unique_ptr<engine::Engine> engine_;
    // The store is flushed as the front ends flush it (a few seconds after a change), so that what
    // writes along with a flush (the statistics) stands in the store at the same frames as there.
    std::unique_ptr<engine::AutoFlush> autoFlush_;
};

} // namespace sim
