#pragma once

// The pictures of the shop, the achievements and the properties, drawn in code: the chests and
// the parts of the chest animation, the shop upgrades' and the achievements' icons, the stars and
// the properties' tiles. Internal to the drawing layer; the item pictures ask here for the names
// they do not know themselves.

#include "render/Painter.h"

#include <string_view>

namespace render::art {

// Draws the picture named `name` to fill `rect`, tinted like a sprite (a white tint keeps its own
// colours, another tint becomes its main colour). False, with nothing drawn, for another name.
bool DrawShopSprite(Painter& painter, std::string_view name, const Rect& rect, Rgba tint, double time);

} // namespace render::art
