#pragma once

#include "scenes/GameData.h"
#include "scenes/SceneRefs.h"

namespace engine {
class Scene;
}

namespace scenes {

// The stage's helpers from "props.json": a follow-spot that trails the character, a star on the
// stage floor that stays under it, a neon sign that faces the camera and, when the game was
// launched with the hand cursor, a pointer that follows the mouse over everything.
void BuildStageProps(engine::Scene& scene, const GameData& files, SceneRefs& refs);

} // namespace scenes
