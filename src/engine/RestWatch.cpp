#include "engine/RestWatch.h"

#include "engine/Engine.h"

namespace engine {

namespace {

struct RestState : EngineState {
    // Unscaled seconds of the last activity; none yet counts from the engine's start.
    double lastActivity = 0;
    std::int64_t busyFrame = -1;
    // Frames in a row at rest so far.
    std::int64_t restFrames = 0;
};

} // namespace

void RestWatch::MarkBusy() {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->State<RestState>().busyFrame = engine->clock().frameCount;
    }
}

void RestWatch::NoteActivity(Engine& engine) {
    engine.State<RestState>().lastActivity = engine.clock().unscaledTime;
}

bool RestWatch::AtRest(Engine& engine) {
    const RestState& s = engine.State<RestState>();
    const Clock& clock = engine.clock();
    return clock.unscaledTime - s.lastActivity >= kQuietSeconds && s.busyFrame != clock.frameCount;
}

bool RestWatch::DrawThisFrame(Engine& engine) {
    RestState& s = engine.State<RestState>();
    if (!AtRest(engine)) {
        s.restFrames = 0;
        return true;
    }
    return s.restFrames++ % kRestDrawEvery == 0;
}

} // namespace engine
