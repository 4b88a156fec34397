#pragma once

// The pictures of the menus, drawn in code: the header's ruby and influence icons, the close
// cross, the hand cursor (and the tutorial's hand pointing down), the upgrade items and the neon
// sign over the stage. Internal to the drawing layer; SceneArt's DrawSprite asks here for the names
// it does not know itself, and this asks the shop's pictures (ShopArt.h) and then those of the
// pop-ups, hints and settings buttons (PanelArt.h) for the ones it does not know.

#include "render/Painter.h"

#include <string_view>

namespace render::art {

// Draws the picture named `name` to fill `rect` (kept square), tinted like a sprite. False, with
// nothing drawn, when the name is not one of these pictures.
bool DrawItemSprite(Painter& painter, std::string_view name, const Rect& rect, Rgba tint, double time);

} // namespace render::art
