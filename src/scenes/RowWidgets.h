#pragma once

// The pieces every row of the menu's lists is made of, in the menu's style: parts placed from the
// row's layout settings, left-aligned texts, the item tile, the progress bar and the burst a buy
// or a claim sets off. Each row builder (upgrades, shop, achievements, properties) reads its
// layout from its own data file and puts these together.

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "scenes/SceneData.h"

#include <string>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace scenes {

// A child widget placed from layout[name]'s "size" and "position" (centre anchors).
engine::GameObject& RowPart(engine::GameObject& row, const char* name, const SceneData& layout);
// A left-aligned bold text.
engine::Text& LeftText(engine::GameObject& o, float size, engine::Color colour, bool shadow);
// A row of the list: its rounded background, named after what it sells or counts.
engine::GameObject& RowBack(engine::GameObject& content, const std::string& name, const SceneData& layout,
                            engine::Color colour);
// The tile with the row's picture ("Tile", its child "Item" shows the sprite).
engine::GameObject& RowTile(engine::GameObject& row, const SceneData& layout, engine::Color tile,
                            const std::string& sprite);
// The caption and description lines, from layout "Title" and "Description" (with a "fontSize").
engine::Text& RowTitle(engine::GameObject& row, const SceneData& layout, engine::Color colour);
engine::Text& RowDescription(engine::GameObject& row, const SceneData& layout, engine::Color colour);
// The progress bar from layout "Bar": its back, and the fill "BarrFill" it returns, empty.
engine::Image& RowBar(engine::GameObject& row, const SceneData& layout, engine::Color back,
                      engine::Color fill);
// The child "UIFx" at `at`, whose child 0 bursts from layout "burst" when played.
void RowBurst(engine::GameObject& row, const SceneData& layout, engine::Vector2 at, engine::Color colour);
// Makes a list's content as tall as its children (its header and rows), with the list's spacing and
// its top inset above and below, so that it scrolls to its last row and no further.
void FitContent(engine::GameObject& content);

} // namespace scenes
