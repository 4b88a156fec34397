#pragma once

#include "engine/GameObject.h"
#include "scenes/SceneData.h"
#include "scenes/SceneRefs.h"

namespace scenes {

// What a battle's end tells the player beside the stage's own titles: the reward of a won level in
// big-number text, and after a lost one what to do before the retry. Built over the black curtain,
// with the titles.
void BuildBattleNotes(engine::GameObject& canvas, const SceneData& game, SceneRefs& r);

} // namespace scenes
