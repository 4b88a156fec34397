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

// A soft round glow: rings fading from `colour` at the centre to nothing at `radius`, from the
// painter's kept pictures.
void Glow(Painter& painter, Point centre, float radius, Rgba colour, int rings = 6);
// A five-pointed star; `inner` is the inner radius as a share of the outer one.
void Star(Painter& painter, Point centre, float radius, Rgba colour, float rotation = 0, float inner = 0.45f);
// A line with round ends.
void Limb(Painter& painter, Point from, Point to, float width, Rgba colour);
// The main colour of a picture tinted like a sprite: its own, or the tint when that is not white.
Rgba Tinted(Rgba own, Rgba tint);
// A bold line of text centred on `centre`.
void CentredText(Painter& painter, std::string_view text, Point centre, float size, Rgba colour);

// The pictures the drawer knows by texture name.
enum class Sprite : unsigned char {
    Unknown,
    BillGreen,
    BillGold,
    Coin,
    Cup,
    PiggyBank,
    Star,
    MaskStar,
    Glow,
    MaskDollar,
    MaskCrown,
    IconUpgrade,
    IconShop,
    IconAchievements,
    IconHome,
};

// The picture of a texture name's number (engine::NameId): a lookup, no name compared.
Sprite SpriteOf(int nameId);

// Draws the picture to fill `rect`, tinted like a sprite: a white tint keeps its own colours,
// another tint becomes its main colour. False, with nothing drawn, for an unknown one.
bool DrawSprite(Painter& painter, Sprite sprite, const Rect& rect, Rgba tint);
// The same from the painter's kept pictures (painted once per size and tint); the few that shine
// pulse with `time` (seconds).
bool DrawSpritePicture(Painter& painter, Sprite sprite, const Rect& rect, Rgba tint, double time);
// A picture by texture name: one of the above (kept), or one of the menus' (ItemArt, drawn each
// time, since some of them move). False, with nothing drawn, for an unknown name.
bool DrawSprite(Painter& painter, std::string_view name, const Rect& rect, Rgba tint, double time);

} // namespace render::art
