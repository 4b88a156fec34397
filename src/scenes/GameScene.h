#pragma once

#include "scenes/SceneData.h"

namespace engine {
class Scene;
}

namespace scenes {

// Builds the scene "Game" from its data file: the managers, the camera, the world (locations,
// stage, character, crowd, lights, effects), the canvas with the stage display, the boss timer
// and button, the titles, the tutorial pointers and the floating text templates.
// Throws SceneDataError when a setting is missing or wrong.
void BuildGameScene(engine::Scene& scene, const SceneData& data);

} // namespace scenes
