#pragma once

#include "scenes/GameData.h"
#include "scenes/SceneRefs.h"

namespace scenes {

// The influence properties, from "properties.json": the game manager's PanelInflueunce in the home
// tab's list, after its header, with the eight property rows in the order they unlock (each named
// after its property, with its buy button "Buy" as child 0, its "Description", its bar and the
// "Progress" of the next level); and on the home view's estate (the object "Home") each property's
// object and the "for sale" board where it will stand. On the home view the game screen's widgets
// make way for the estate. Needs the menu built. Throws SceneDataError when a setting is missing or
// wrong.
void BuildPropertyRows(const GameData& files, SceneRefs& refs);

} // namespace scenes
