#pragma once

#include "scenes/GameData.h"
#include "scenes/SceneRefs.h"

namespace scenes {

// The achievements tab's ten rows, from "achievements.json", after the list's header (child 0):
// each named after its achievement, with its claim button "Claim" (child 0), its caption, its
// "Description", its bar with the "Progress" over it, its "Reward" and its five stars. Needs the
// menu built. Throws SceneDataError when a setting is missing or wrong.
void BuildAchievementRows(const GameData& files, SceneRefs& refs);

} // namespace scenes
