#pragma once

namespace engine {
class Scene;
}

class ReduceMotionSetting;

namespace scenes {

// Builds the player's choice of calm frames (the object "ReduceMotion"), which takes the saved
// choice, or the device's wish, into the drawing as the scene wakes. Returns it for the settings
// row that changes it.
ReduceMotionSetting& BuildReduceMotion(engine::Scene& scene);

} // namespace scenes
