#pragma once

#include "scenes/GameData.h"
#include "scenes/SceneRefs.h"

namespace engine {
class GameObject;
}

namespace scenes {

// Builds the influence converter ("InfluenceConverter") on `canvas`, from "converter.json": a card
// over the home view with the influence a reset gives ("Amount"), the button that confirms the
// reset ("Confirm", with its pointer as child 0) and the cross that closes it ("Close"); binds the
// home view's converter button to it. Throws SceneDataError when a setting is missing or wrong.
void BuildConverter(engine::GameObject& canvas, const GameData& files, SceneRefs& refs);

} // namespace scenes
