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

// A puff of smoke or fire: a disc (the rim) with a lighter disc (the core) over it, radii as shares
// of the puff's own.
constexpr float kPuffRim = 0.98f, kPuffCore = 0.55f;
struct PuffDiscs {
    Rgba rim, core;
};
// The discs of an unfaded puff of this colour.
PuffDiscs PuffLook(Rgba solid);
// The discs that, filled one over the other, show what the unfaded pair shows when it is faded by
// `fade` as one picture (the core then hides as much of the rim as it did unfaded).
PuffDiscs FadedPuff(const PuffDiscs& look, float fade);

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
// A sprite drawn as a bill in the air, faded by `fade`. On a backend that prefers plain shapes a
// small unfaded bill is filled directly (three shapes, however it turns); anything else comes from
// the kept pictures.
void DrawBillInAir(Painter& painter, Sprite sprite, const Rect& rect, float fade, double time);
// A picture by texture name: one of the above (kept), or one of the menus' (ItemArt, drawn each
// time, since some of them move). False, with nothing drawn, for an unknown name.
bool DrawSprite(Painter& painter, std::string_view name, const Rect& rect, Rgba tint, double time);

} // namespace render::art
