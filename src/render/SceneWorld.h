#pragma once

// The world part of the scene drawer: sky, scenery, stage, people, lights and particles seen
// through the main camera. Internal to the drawing layer.

#include "render/Painter.h"

#include <span>

namespace engine {
class Scene;
}

namespace render::world {

// Draws the world of the scenes in reference pixels (refW x refH, y down) with the painter's
// current transform; `time` (seconds) drives the scenery's own motion.
void DrawWorld(std::span<engine::Scene* const> scenes, Painter& painter, float refW, float refH, double time);

} // namespace render::world
