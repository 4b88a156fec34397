#pragma once

#include "scenes/GameData.h"
#include "scenes/SceneRefs.h"

namespace engine {
class GameObject;
}

namespace scenes {

// The eleven upgrade rows of "upgrades.json" at the end of the list `content` (whose child 0 is
// its header), each named after its item, and the looks each money item puts on the character:
// a holder per item under the character's "Wear", one child per class level from 2 on.
void BuildUpgradeRows(engine::GameObject& content, const SceneData& upgrades, SceneRefs& refs);

} // namespace scenes
