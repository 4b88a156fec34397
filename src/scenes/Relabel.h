#pragma once

// Shows a running scene in another language, or at another text size, in place: nothing is built
// again and no rule runs, so a boss battle, a booster or a pop-up carries on as it was.

#include "strings/Language.h"

namespace engine {
class Scene;
}

namespace scenes {

// Every text of the scene in `to`: a text that is a table's text is that key's text in `to`; a
// number takes `to`'s decimal separator; the rows write their texts made of pieces again.
// `to` must be in use already (strings::Strings::Use).
void RelabelScene(engine::Scene& scene, strings::Language from, strings::Language to);
// Every text of the scene drawn at `to` instead of `from` (the player's text scales).
void RescaleTexts(engine::Scene& scene, float from, float to);

} // namespace scenes
