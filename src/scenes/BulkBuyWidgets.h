#pragma once

// The pieces of buying in bulk on the upgrade tab: the buy-amount switch in the list's header and
// the extra line on each row that prices the chosen amount.

#include "scenes/SceneData.h"

class UpgradeManger;

namespace engine {
class GameObject;
}

namespace scenes {

// The switch "BuyAmount" with its buttons "Buy1", "Buy10" and "BuyMax", at the header's right
// end; the header's own words move to its left. From "upgrades.json"'s "buyAmount".
void BuildBuyAmountSwitch(engine::GameObject& header, const SceneData& upgrades);
// The row's line "BulkLine" from the row layout's "BulkLine".
void BuildBulkLine(engine::GameObject& row, UpgradeManger& upgrade, const SceneData& layout,
                   const SceneData& colors);

} // namespace scenes
