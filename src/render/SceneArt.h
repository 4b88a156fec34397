#pragma once

// The pictures the scene drawer knows by texture name, drawn in code, and the small colour and
// shape helpers the scene's art shares. Internal to the drawing layer.

#include "render/Painter.h"

#include <span>
#include <string_view>

namespace render::art {

// The colour with its red, green and blue multiplied by `factor` (alpha kept), limited to 0..1.
Rgba Shade(Rgba colour, float factor);
// Part of the way from a to b (alpha included).
Rgba Mix(Rgba a, Rgba b, float t);
// True for a tint that leaves a picture its own colours.
bool IsWhite(Rgba tint);

// A soft round glow: rings fading from `colour` at the centre to nothing at `radius`.
void Glow(Painter& painter, Point centre, float radius, Rgba colour, int rings = 6);
// A five-pointed star; `inner` is the inner radius as a share of the outer one.
void Star(Painter& painter, Point centre, float radius, Rgba colour, float rotation = 0, float inner = 0.45f);
// A line with round ends.
void Limb(Painter& painter, Point from, Point to, float width, Rgba colour);
// The main colour of a picture tinted like a sprite: its own, or the tint when that is not white.
Rgba Tinted(Rgba own, Rgba tint);
// A bold line of text centred on `centre`.
void CentredText(Painter& painter, std::string_view text, Point centre, float size, Rgba colour);

// Draws the picture named `name` to fill `rect`, tinted like a sprite: a white tint keeps its own
// colours, another tint becomes its main colour. `time` (seconds) animates the few that shine.
// False, with nothing drawn, when the name is unknown.
bool DrawSprite(Painter& painter, std::string_view name, const Rect& rect, Rgba tint, double time);

} // namespace render::art
