#pragma once

#include "scenes/GameData.h"
#include "scenes/SceneRefs.h"

namespace engine {
class Scene;
}

namespace scenes {

// Builds the tutorial's hints under "Canvas/Tuto", from "tutorial.json", once the rest of the
// scene is there: the nine pointers "Pointer0" to "Pointer8" and the follow-ups that take over
// when a pointer is hidden before its stage is over, each on the object it is about, with a hand
// and the words of the next action. Gives the tutorial the objects it hides during the first lesson
// and the close buttons it holds. Throws SceneDataError when a setting is missing or wrong.
void BuildTutorial(engine::Scene& scene, const GameData& files, SceneRefs& refs);

} // namespace scenes
