#pragma once

#include <cstdint>

namespace engine {

class Engine;

// Whether the screen is at rest, so that a front end may draw fewer frames while the game goes on
// stepping every frame (only the drawing slows; what the game does stays frame for frame the same).
// At rest: no touch, click, mouse move or key for kQuietSeconds (a finger held down counts every
// frame), the app not just back from the background, and nothing marked busy this frame. The engine
// knows nothing of what is busy: game code that runs something that wants every frame drawn (a
// booster, a battle, a sliding menu) calls MarkBusy in each frame it lasts.
class RestWatch {
public:
    static constexpr double kQuietSeconds = 5;
    // At rest, one frame in this many is drawn: 15 a second at 60, which the dance and the blinkers
    // bear, for a quarter of the drawing (measured: bench/figures, "rest"; a third was not half the
    // page's CPU).
    static constexpr int kRestDrawEvery = 4;

    // Game code: this frame is busy (no-op without a running engine).
    static void MarkBusy();
    // The front end, after the frame's Step: whether to draw it. Always while not at rest; at rest,
    // the first frame and then one in kRestDrawEvery. (The page paces itself instead: one timer call
    // steps the kRestDrawEvery frames of its time and draws once, apps/web/Main.cpp.)
    static bool DrawThisFrame(Engine& engine);
    static bool AtRest(Engine& engine);
    // The engine: the player did something this frame (or the app came back).
    static void NoteActivity(Engine& engine);
};

} // namespace engine
