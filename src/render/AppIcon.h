#pragma once

// The game's icon for home screens and app lists: the game's own bills and coin on the stage's
// purple, drawn with the scene's art so that the icon and the game look alike.

#include "render/Painter.h"

namespace render {

enum class IconShape {
    // Rounded corners, transparent outside them: shown as it is drawn.
    Rounded,
    // Full bleed, the art inside the middle circle of 80 % of the side: a launcher may cut it to
    // any shape (a circle, a squircle) without cutting the art.
    Maskable,
};

// The night behind the icon (the far scenery's), also the page's theme and background colour.
inline constexpr unsigned kIconBackdrop = 0x2c2c54;

// Draws the icon over the whole of the painter's target (a square).
void DrawAppIcon(Painter& painter, IconShape shape);

} // namespace render
