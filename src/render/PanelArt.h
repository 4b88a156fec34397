#pragma once

// The pictures of the pop-ups, the tutorial's hints and the settings buttons, drawn in code: the
// offline earnings' pile of coins, the daily gift's box, the swipe's double arrow, and the sound and
// vibration buttons on and off. Internal to the drawing layer; ItemArt asks here for the names it
// does not know itself.

#include "render/ArtFrame.h"
#include "render/Painter.h"

#include <string_view>

namespace render::art {

// Draws the picture named `name` into `box` (the swipe's arrow fills it, the others keep square in
// its middle), tinted like a sprite. False, with nothing drawn, when the name is not one of these.
bool DrawPanelSprite(Painter& painter, std::string_view name, const Rect& box, Rgba tint, double time);

} // namespace render::art
