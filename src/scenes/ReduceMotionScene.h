#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// Builds the player's choice of calm frames (the object "ReduceMotion"), which takes the saved
// choice, or the device's wish, into the drawing as the scene wakes.
void BuildReduceMotion(engine::Scene& scene);

} // namespace scenes
