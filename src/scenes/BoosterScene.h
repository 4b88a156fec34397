#pragma once

#include "scenes/SceneData.h"
#include "scenes/SceneRefs.h"

namespace scenes {

// The boosters' part of the scene "Game", from "boosters.json": the three booster buttons under
// `Bonus` on the game screen (under the tutorial's pointers and every panel drawn later), and the
// money-rain and bills-gun effects beside the other effects of the world. Needs the canvas, the
// effects and the tutorial's pointers already built. Throws SceneDataError when a setting is
// missing or wrong.
void BuildBoosterScene(const SceneData& data, SceneRefs& refs);

} // namespace scenes
