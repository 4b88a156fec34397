/*
 * Paints the scene's sprites from plain shapes and shows them through the painter's kept pictures.
 * A name becomes a Sprite through a table filled on first use; DrawSpritePicture then sets up a
 * transform and an alpha and asks the painter for the picture, whose painting comes back to the
 * DrawSprite overload that picks the shape function. Names outside the table go on to
 * DrawItemSprite. Bills in the air may skip the kept picture and be filled directly. The colour,
 * text, star and glow helpers serve these shapes, and some of them other drawing code too.
 */
#include "render/SceneArt.h"

#include "engine/Names.h"
#include "render/Atlas.h"
#include "render/ItemArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

namespace render::art {

// Glow calls this ahead of its definition. The declaration stands in the same namespace as the
// definition, because one inside the unnamed namespace would name a different function.
void GlowRings(Painter& p, Point centre, float radius, Rgba colour, int rings);

namespace {

constexpr float kPi = 3.14159265358979f;

// The main colour of a picture: its own, or the tint when the tint is not white.
Rgba Main(Rgba own, Rgba tint) {
    // With a white tint the alphas multiply: 0.5 under a tint of 0.5 gives 0.25. Any other tint
    // replaces the colour completely, and the picture's own alpha is dropped with it.
    return IsWhite(tint) ? own.WithAlpha(own.a * tint.a) : tint;
}

void DollarSign(Painter& p, Point c, float size, Rgba colour) {
    CentredText(p, "$", c, size, colour);
}

bool IsBill(Sprite sprite) {
    return sprite == Sprite::BillGreen || sprite == Sprite::BillGold;
}

// Small (a bill in the air): drawn in three plain shapes, so hundreds stay cheap.
bool PlainBill(const Painter& p, const Rect& r) {
    // The height is measured on the target, not in local units, because DrawSpritePicture passes
    // bills whose shorter side is 1. A height of 1 under a scale of 50 counts as 50 and is plain;
    // under a scale of 80 it gets the full drawing.
    return r.h * p.CurrentTransform().LengthScale() < 64;
}

void Bill(Painter& p, const Rect& r, Rgba body) {
    if (PlainBill(p, r)) {
        const float inset = std::min(r.w, r.h) * 0.12f;
        p.FillRect(r, Shade(body, 0.62f));
        p.FillRect({r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset}, body);
        // White is given the body's alpha because Mix blends alpha as well. With opaque white, a
        // body at alpha 0.5 would come out at 0.5 + 0.5 * 0.55 = 0.775 here.
        p.FillEllipse(r.Centre(), r.h * 0.3f, r.h * 0.24f, Mix(body, Rgba{1, 1, 1, body.a}, 0.55f));
        return;
    }
    const float rad = std::min(r.w, r.h) * 0.12f;
    p.FillRect(r, Shade(body, 0.62f), rad);
    const float inset = std::min(r.w, r.h) * 0.08f;
    const Rect inner{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
    p.FillRectGradient(inner, GradientAxis::Vertical, Mix(body, Rgba{1, 1, 1, body.a}, 0.25f), body,
                       rad * 0.6f);
    const Point c = r.Centre();
    // The smaller of the two limits keeps the oval inside both wide and tall bills. An inner area
    // of 200 x 100 gives min(44, 42) = 42, so the oval reaches 48.3 to each side and 42 up and
    // down.
    const float oval = std::min(inner.w * 0.22f, inner.h * 0.42f);
    p.FillEllipse(c, oval * 1.15f, oval, Mix(body, Rgba{1, 1, 1, body.a}, 0.55f));
    DollarSign(p, c, oval * 1.5f, Shade(body, 0.45f));
    // Corner marks.
    const float dot = inner.h * 0.09f;
    for (float fx : {0.12f, 0.88f})
        for (float fy : {0.22f, 0.78f})
            p.FillCircle({inner.x + inner.w * fx, inner.y + inner.h * fy}, dot, Shade(body, 0.7f));
}

void Coin(Painter& p, const Rect& r, Rgba body) {
    const Point c = r.Centre();
    // The lowered shadow disc ends 0.48 * 1.08 = 0.518 of the side below the centre, slightly past
    // the square. The 0.04 margin that DrawSpritePicture adds leaves room for it.
    const float rad = std::min(r.w, r.h) * 0.48f;
    p.FillCircle({c.x, c.y + rad * 0.08f}, rad, Shade(body, 0.6f));
    p.FillCircle(c, rad, Shade(body, 0.82f));
    p.FillCircle(c, rad * 0.8f, body);
    p.FillEllipse({c.x - rad * 0.3f, c.y - rad * 0.35f}, rad * 0.25f, rad * 0.14f,
                  Rgba{1, 1, 1, 0.45f * body.a});
    DollarSign(p, c, rad * 1.1f, Shade(body, 0.55f));
}

void Cup(Painter& p, const Rect& r, Rgba body) {
    const float w = r.w, h = r.h;
    const float x = r.x, y = r.y;
    const Rgba dark = Shade(body, 0.7f);
    // Handles.
    p.StrokePolyline(std::array<Point, 4>{Point{x + w * 0.24f, y + h * 0.16f},
                                          {x + w * 0.06f, y + h * 0.2f},
                                          {x + w * 0.1f, y + h * 0.42f},
                                          {x + w * 0.3f, y + h * 0.5f}},
                     w * 0.07f, dark);
    // The right handle mirrors the left about the middle (0.24 becomes 0.76). Both are drawn
    // before the bowl, which then covers their flat inner ends.
    p.StrokePolyline(std::array<Point, 4>{Point{x + w * 0.76f, y + h * 0.16f},
                                          {x + w * 0.94f, y + h * 0.2f},
                                          {x + w * 0.9f, y + h * 0.42f},
                                          {x + w * 0.7f, y + h * 0.5f}},
                     w * 0.07f, dark);
    // Bowl.
    std::vector<Point> bowl;
    bowl.push_back({x + w * 0.2f, y + h * 0.1f});
    bowl.push_back({x + w * 0.8f, y + h * 0.1f});
    // With y down, angles 0 to pi run from the right side through the bottom to the left. The
    // outline goes on from the right rim corner to (0.8, 0.32), down to (0.5, 0.6) and up to (0.2,
    // 0.32), so it never crosses itself. The stem starts at 0.58, just inside the bowl.
    for (int i = 0; i <= 12; ++i) {
        const float a = kPi * static_cast<float>(i) / 12.0f;
        bowl.push_back({x + w * (0.5f + 0.3f * std::cos(a)), y + h * (0.32f + 0.28f * std::sin(a))});
    }
    p.FillPolygon(bowl, body);
    p.FillRect({x + w * 0.2f, y + h * 0.08f, w * 0.6f, h * 0.06f}, Mix(body, {1, 1, 1, body.a}, 0.35f),
               h * 0.03f);
    p.FillEllipse({x + w * 0.38f, y + h * 0.3f}, w * 0.06f, h * 0.12f, Rgba{1, 1, 1, 0.4f * body.a});
    // Stem and base.
    p.FillRect({x + w * 0.44f, y + h * 0.58f, w * 0.12f, h * 0.16f}, dark);
    p.FillRect({x + w * 0.3f, y + h * 0.72f, w * 0.4f, h * 0.1f}, body, h * 0.03f);
    p.FillRect({x + w * 0.24f, y + h * 0.8f, w * 0.52f, h * 0.12f}, dark, h * 0.04f);
    Star(p, {x + w * 0.5f, y + h * 0.3f}, w * 0.1f, Mix(body, {1, 1, 1, body.a}, 0.6f));
}

void Piggy(Painter& p, const Rect& r, Rgba body) {
    const float w = r.w, h = r.h;
    const float x = r.x, y = r.y;
    const Rgba dark = Shade(body, 0.72f);
    // Legs.
    for (float fx : {0.3f, 0.45f, 0.62f, 0.76f})
        p.FillRect({x + w * fx - w * 0.05f, y + h * 0.7f, w * 0.1f, h * 0.22f}, dark, w * 0.03f);
    // Tail.
    p.StrokePolyline(std::array<Point, 4>{Point{x + w * 0.14f, y + h * 0.48f},
                                          {x + w * 0.05f, y + h * 0.4f},
                                          {x + w * 0.1f, y + h * 0.32f},
                                          {x + w * 0.04f, y + h * 0.26f}},
                     w * 0.035f, dark);
    // Body and ear.
    p.FillEllipse({x + w * 0.5f, y + h * 0.52f}, w * 0.37f, h * 0.3f, body);
    // The ear's base at 0.3 lies inside the body's ellipse, so the ear joins it without a gap.
    p.FillPolygon(std::array<Point, 3>{Point{x + w * 0.56f, y + h * 0.3f},
                                       {x + w * 0.66f, y + h * 0.08f},
                                       {x + w * 0.74f, y + h * 0.3f}},
                  dark);
    p.FillEllipse({x + w * 0.4f, y + h * 0.4f}, w * 0.14f, h * 0.08f, Rgba{1, 1, 1, 0.35f * body.a});
    // Snout, nostrils, eye, coin slot.
    p.FillEllipse({x + w * 0.86f, y + h * 0.54f}, w * 0.09f, h * 0.11f, dark);
    p.FillCircle({x + w * 0.84f, y + h * 0.52f}, w * 0.018f, Shade(body, 0.4f));
    p.FillCircle({x + w * 0.89f, y + h * 0.56f}, w * 0.018f, Shade(body, 0.4f));
    p.FillCircle({x + w * 0.71f, y + h * 0.42f}, w * 0.03f, Hex(0x2d3436, body.a));
    p.FillRect({x + w * 0.42f, y + h * 0.25f, w * 0.18f, h * 0.05f}, Shade(body, 0.45f), h * 0.025f);
    // A coin going in.
    Coin(p, {x + w * 0.44f, y - h * 0.08f, w * 0.14f, w * 0.14f}, Hex(0xf9ca24, body.a));
}

void House(Painter& p, const Rect& r, Rgba body, Rgba accent) {
    const float w = r.w, h = r.h, x = r.x, y = r.y;
    p.FillPolygon(std::array<Point, 3>{Point{x + w * 0.5f, y + h * 0.06f},
                                       {x + w * 0.96f, y + h * 0.48f},
                                       {x + w * 0.04f, y + h * 0.48f}},
                  body);
    p.FillRect({x + w * 0.66f, y + h * 0.12f, w * 0.1f, h * 0.2f}, body);
    // The walls start at 0.44 while the roof ends at 0.48, so the two overlap and read as one
    // silhouette. The overlap stays unseen as long as the body colour is opaque, which it is when
    // painted through DrawSpritePicture.
    p.FillRect({x + w * 0.16f, y + h * 0.44f, w * 0.68f, h * 0.5f}, body, w * 0.04f);
    p.FillRect({x + w * 0.42f, y + h * 0.62f, w * 0.16f, h * 0.32f}, accent, w * 0.04f);
}

void Shirt(Painter& p, const Rect& r, Rgba body, Rgba accent) {
    const float w = r.w, h = r.h, x = r.x, y = r.y;
    const std::array<Point, 10> shirt{Point{x + w * 0.36f, y + h * 0.1f}, {x + w * 0.5f, y + h * 0.2f},
                                      {x + w * 0.64f, y + h * 0.1f},      {x + w * 0.96f, y + h * 0.3f},
                                      {x + w * 0.84f, y + h * 0.5f},      {x + w * 0.74f, y + h * 0.44f},
                                      {x + w * 0.74f, y + h * 0.94f},     {x + w * 0.26f, y + h * 0.94f},
                                      {x + w * 0.26f, y + h * 0.44f},     {x + w * 0.16f, y + h * 0.5f}};
    p.FillPolygon(shirt, body);
    // The outline above has no left sleeve tip: it closes straight from (0.16, 0.5) to (0.36,
    // 0.1). This triangle shares that edge and adds the tip at (0.04, 0.3), level with the right
    // one.
    p.FillPolygon(std::array<Point, 3>{Point{x + w * 0.04f, y + h * 0.3f},
                                       {x + w * 0.36f, y + h * 0.1f},
                                       {x + w * 0.16f, y + h * 0.5f}},
                  body);
    // An arrow up on the chest.
    const float cx = x + w * 0.5f;
    p.FillPolygon(std::array<Point, 7>{Point{cx, y + h * 0.36f},
                                       {cx + w * 0.16f, y + h * 0.56f},
                                       {cx + w * 0.06f, y + h * 0.56f},
                                       {cx + w * 0.06f, y + h * 0.8f},
                                       {cx - w * 0.06f, y + h * 0.8f},
                                       {cx - w * 0.06f, y + h * 0.56f},
                                       {cx - w * 0.16f, y + h * 0.56f}},
                  accent);
}

void Bag(Painter& p, const Rect& r, Rgba body, Rgba accent) {
    const float w = r.w, h = r.h, x = r.x, y = r.y;
    p.StrokePolyline(std::array<Point, 5>{Point{x + w * 0.34f, y + h * 0.36f},
                                          {x + w * 0.34f, y + h * 0.18f},
                                          {x + w * 0.5f, y + h * 0.06f},
                                          {x + w * 0.66f, y + h * 0.18f},
                                          {x + w * 0.66f, y + h * 0.36f}},
                     w * 0.07f, body);
    // The body begins at 0.3 and the handle's ends reach down to 0.36, so drawing the body second
    // hides those flat ends.
    p.FillPolygon(std::array<Point, 4>{Point{x + w * 0.16f, y + h * 0.3f},
                                       {x + w * 0.84f, y + h * 0.3f},
                                       {x + w * 0.92f, y + h * 0.94f},
                                       {x + w * 0.08f, y + h * 0.94f}},
                  body);
    DollarSign(p, {x + w * 0.5f, y + h * 0.63f}, h * 0.44f, accent);
}

void Medal(Painter& p, const Rect& r, Rgba body, Rgba accent) {
    const float w = r.w, h = r.h, x = r.x, y = r.y;
    p.FillPolygon(std::array<Point, 4>{Point{x + w * 0.24f, y},
                                       {x + w * 0.42f, y},
                                       {x + w * 0.58f, y + h * 0.42f},
                                       {x + w * 0.42f, y + h * 0.48f}},
                  accent);
    // This strip mirrors the first, crosses it and is darker, so the crossing can be seen. The
    // lower ends of both lie within the disc drawn next, whose top is at 0.64 - 0.32 = 0.32 in a
    // square box.
    p.FillPolygon(std::array<Point, 4>{Point{x + w * 0.76f, y},
                                       {x + w * 0.58f, y},
                                       {x + w * 0.42f, y + h * 0.42f},
                                       {x + w * 0.58f, y + h * 0.48f}},
                  Shade(accent, 0.8f));
    const Point c{x + w * 0.5f, y + h * 0.64f};
    const float rad = std::min(w, h) * 0.32f;
    p.FillCircle(c, rad, body);
    Star(p, c, rad * 0.62f, accent);
}

void Crown(Painter& p, const Rect& r, Rgba body) {
    const float w = r.w, h = r.h, x = r.x, y = r.y;
    p.FillPolygon(std::array<Point, 7>{Point{x + w * 0.08f, y + h * 0.2f},
                                       {x + w * 0.3f, y + h * 0.5f},
                                       {x + w * 0.5f, y + h * 0.12f},
                                       {x + w * 0.7f, y + h * 0.5f},
                                       {x + w * 0.92f, y + h * 0.2f},
                                       {x + w * 0.84f, y + h * 0.86f},
                                       {x + w * 0.16f, y + h * 0.86f}},
                  body);
    // A ball on each peak of the outline. The exact float comparison holds because fx is the very
    // literal it is compared with; changing the middle value means changing it in both places.
    for (float fx : {0.08f, 0.5f, 0.92f})
        p.FillCircle({x + w * fx, y + h * (fx == 0.5f ? 0.12f : 0.2f)}, w * 0.06f, body);
}

} // namespace

// Only the colour channels are scaled, so a translucent colour stays as translucent. A factor
// above 1 lightens, and the clamp stops each channel at 1.
Rgba Shade(Rgba c, float f) {
    return {std::clamp(c.r * f, 0.0f, 1.0f), std::clamp(c.g * f, 0.0f, 1.0f), std::clamp(c.b * f, 0.0f, 1.0f),
            c.a};
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return Rgba::Lerp(a, b, t);
}

// Near white counts as white: of 8-bit channel values, 248 and up pass (248 / 255 = 0.973) and 247
// does not. Alpha plays no part, so a faded white tint still leaves a picture its own colours.
bool IsWhite(Rgba t) {
    return t.r > 0.97f && t.g > 0.97f && t.b > 0.97f;
}

void Glow(Painter& p, Point centre, float radius, Rgba colour, int rings) {
    // A radius of zero would also make the scale below flatten the plane.
    if (radius <= 0 || colour.a <= 0)
        return;
    // Centre and radius stay out of the key because the painting does not depend on them: it is
    // always the unit circle, moved and scaled by the transform. The alpha is part of the colour
    // and so belongs to the key.
    const std::uint64_t key = KeyMaker().Text("glow").Add(colour).Add(rings).Key();
    // Kept at the radius' size on screen: one picture per step of size.
    p.PushTransform(Affine::Translate(centre.x, centre.y) * Affine::Scale(radius, radius));
    p.DrawPicture(key, {-1, -1, 2, 2}, [&](Painter& painter) {
        GlowRings(painter, {0, 0}, 1, colour, rings);
    });
    p.PopTransform();
}

// Stacks equal discs so that n layers of alpha s cover 1 - (1 - s)^n, and solves that for s. For
// alpha 0.5 and 4 rings s is 0.159, and the cover grows inwards as 0.159, 0.293, 0.405, 0.5. The
// limit of 0.99 matters at full alpha, where s would be 1 and the outermost disc would already be
// solid, with no fade. At least one ring is needed for anything to show.
void GlowRings(Painter& p, Point centre, float radius, Rgba colour, int rings) {
    if (radius <= 0 || colour.a <= 0)
        return;
    // Each ring adds a share, so the centre reaches the colour's alpha and the edge fades out.
    const float share = 1.0f - std::pow(1.0f - std::min(colour.a, 0.99f), 1.0f / static_cast<float>(rings));
    for (int i = 0; i < rings; ++i) {
        // Four rings get radii 1, 0.75, 0.5 and 0.25 of the full one; the factor never reaches 0.
        const float f = 1.0f - static_cast<float>(i) / static_cast<float>(rings);
        p.FillCircle(centre, radius * f, colour.WithAlpha(share));
    }
}

// Walks ten corners 36 degrees apart, even ones at the full radius and odd ones at radius * inner,
// so inner is a fraction and not a length. The quarter turn taken off makes the first point face
// up, and a positive rotation turns the star clockwise on screen.
void Star(Painter& p, Point c, float radius, Rgba colour, float rotation, float inner) {
    std::array<Point, 10> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = rotation - kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float rad = (i % 2 == 0) ? radius : radius * inner;
        pts[static_cast<std::size_t>(i)] = {c.x + rad * std::cos(a), c.y + rad * std::sin(a)};
    }
    p.FillPolygon(pts, colour);
}

// Lends Main to drawing code outside this unit, where the unnamed namespace hides it.
Rgba Tinted(Rgba own, Rgba tint) {
    return Main(own, tint);
}

// The point is the middle of the line's full height, ascent to descent, not of the visible glyph.
// At size 100 the line reaches 58.2 above and below the point, and its baseline lies 92.8 - 58.2 =
// 34.6 below it.
void CentredText(Painter& p, std::string_view text, Point centre, float size, Rgba colour) {
    TextStyle style;
    style.size = size;
    style.colour = colour;
    style.align = TextAlign::Centre;
    style.baseline = TextBaseline::Middle;
    style.bold = true;
    p.DrawText(text, centre, style);
}

// StrokeLine ends flat, so a disc of half the width at each end rounds the limb off. The limb thus
// reaches width / 2 beyond both points.
void Limb(Painter& p, Point from, Point to, float width, Rgba colour) {
    p.StrokeLine(from, to, width, colour);
    p.FillCircle(from, width / 2, colour);
    p.FillCircle(to, width / 2, colour);
}

// The table is built once, on the first call, since the ids are worked out by NameId at run time.
// An id that is not in it gives Unknown, which callers must test for.
Sprite SpriteOf(int nameId) {
    static const std::unordered_map<int, Sprite> known = [] {
        const std::pair<const char*, Sprite> names[] = {
            {"BillGreen", Sprite::BillGreen},
            {"BillGold", Sprite::BillGold},
            {"Coin", Sprite::Coin},
            {"Cup", Sprite::Cup},
            {"PiggyBank", Sprite::PiggyBank},
            {"Star", Sprite::Star},
            {"MaskStar", Sprite::MaskStar},
            {"Glow", Sprite::Glow},
            {"MaskDollar", Sprite::MaskDollar},
            {"MaskCrown", Sprite::MaskCrown},
            {"IconUpgrade", Sprite::IconUpgrade},
            {"IconShop", Sprite::IconShop},
            {"IconAchievements", Sprite::IconAchievements},
            {"IconHome", Sprite::IconHome},
        };
        std::unordered_map<int, Sprite> map;
        for (const auto& [name, sprite] : names)
            map.emplace(engine::NameId(name), sprite);
        return map;
    }();
    auto found = known.find(nameId);
    return found == known.end() ? Sprite::Unknown : found->second;
}

// Fills the shapes straight onto the painter, without a kept picture; the painting inside
// DrawSpritePicture ends up here. The tint's alpha goes into each shape separately, so overlapping
// shapes show through each other unless it is 1.
bool DrawSprite(Painter& p, Sprite sprite, const Rect& box, Rgba tint) {
    // Pictures keep their proportions inside the rectangle; bills stretch to it.
    const float side = std::min(box.w, box.h);
    const Rect r{box.x + (box.w - side) / 2, box.y + (box.h - side) / 2, side, side};
    switch (sprite) {
    case Sprite::BillGreen:
        Bill(p, box, Main(Hex(0x27ae60), tint));
        break;
    case Sprite::BillGold:
        Bill(p, box, Main(Hex(0xf5c518), tint));
        break;
    case Sprite::Coin:
        Coin(p, r, Main(Hex(0xf9ca24), tint));
        break;
    case Sprite::Cup:
        Cup(p, r, Main(Hex(0xf9ca24), tint));
        break;
    case Sprite::PiggyBank:
        // In a wide box the pig is 1.25 times as wide as it is high, centred: 200 x 100 gives a
        // pig 125 wide, starting 62.5 left of the centre.
        Piggy(p, box.w > box.h ? Rect{box.Centre().x - box.h * 0.625f, box.y, box.h * 1.25f, box.h} : r,
              Main(Hex(0xff9ff3), tint));
        break;
    case Sprite::Star:
    case Sprite::MaskStar: {
        const Point c = r.Centre();
        const float rad = std::min(r.w, r.h) * 0.5f;
        const Rgba body = Main(Hex(0xfff9c4), tint);
        // The halo's radius is 1.1 * 0.5 = 0.55 of the side, 0.05 past the square, which is why
        // DrawSpritePicture gives Star a wider margin. MaskStar is the same star without a halo.
        if (sprite == Sprite::Star)
            GlowRings(p, c, rad * 1.1f, body.WithAlpha(body.a * 0.35f), 4);
        Star(p, c, rad * 0.95f, body);
        break;
    }
    case Sprite::Glow: {
        // A soft halo the size of the rectangle.
        const Point c = box.Centre();
        const Rgba body = Main(Hex(0xffffff, 0.5f), tint);
        // Circles of half the box's width are squeezed to its height: a 200 x 50 box scales y by
        // 0.25, which gives a halo reaching 100 sideways and 25 up and down. The max avoids
        // dividing by a zero width.
        p.PushTransform(Affine::Translate(c.x, c.y) * Affine::Scale(1, box.h / std::max(box.w, 1.0f)));
        GlowRings(p, {0, 0}, box.w * 0.5f, body, 5);
        p.PopTransform();
        break;
    }
    case Sprite::MaskDollar:
        DollarSign(p, r.Centre(), std::min(r.w, r.h) * 1.1f, Main(Hex(0x27ae60), tint));
        break;
    case Sprite::MaskCrown:
        Crown(p, r, Main(Hex(0xf1c40f), tint));
        break;
    case Sprite::IconUpgrade:
        // For the icons the tint recolours only the body. The accent keeps its own colour and
        // takes just the alpha, so the arrow stays green on a tinted shirt.
        Shirt(p, r, Main(Hex(0xffffff), tint), Hex(0x2ecc71, tint.a));
        break;
    case Sprite::IconShop:
        Bag(p, r, Main(Hex(0xffffff), tint), Hex(0xe84393, tint.a));
        break;
    case Sprite::IconAchievements:
        Medal(p, r, Main(Hex(0xffffff), tint), Hex(0xf1c40f, tint.a));
        break;
    case Sprite::IconHome:
        House(p, r, Main(Hex(0xffffff), tint), Hex(0x5f27cd, tint.a));
        break;
    // Unknown has its own case and there is no default, so a compiler that warns about unhandled
    // enumerators will point here when Sprite gains a value.
    case Sprite::Unknown:
        return false;
    }
    return true;
}

bool DrawSprite(Painter& p, std::string_view name, const Rect& rect, Rgba tint, double time) {
    const Sprite sprite = SpriteOf(engine::NameId(name));
    // The result of DrawItemSprite is passed on, so false here means that it did not know the name
    // either.
    if (sprite == Sprite::Unknown)
        return DrawItemSprite(p, name, rect, tint, time);
    return DrawSpritePicture(p, sprite, rect, tint, time);
}

// Moves the origin to the rectangle's centre and scales by its shorter side, so the painting works
// on a shape whose shorter side is 1. Position, size, twinkle and fade are left to the transform
// and the alpha stack.
bool DrawSpritePicture(Painter& p, Sprite sprite, const Rect& rect, Rgba tint, double time) {
    if (sprite == Sprite::Unknown)
        return false;
    // The picture is kept without the tint's alpha, which fades it when it is drawn.
    const float fade = tint.a;
    const Rgba solid = tint.WithAlpha(1);
    // Stars twinkle: the same picture, a little larger and smaller.
    const float pulse = sprite == Sprite::Star || sprite == Sprite::MaskStar
                            ? (0.9f + 0.1f * static_cast<float>(std::sin(time * 7.0))) / 0.95f
                            : 1.0f;
    // Kept at unit height, so that a picture drawn at many sizes (bills in the air) is one picture
    // per step of size on screen; only the shape's proportions are part of it.
    const float unit = std::max(std::min(rect.w, rect.h), 1e-4f);
    // Rounding to 1/32 lets nearly equal proportions come out the same. For 100 x 41 the unit is
    // 41, w becomes 78 / 32 = 2.4375 and h is 1, so the sprite shows 99.94 wide. The lower limit
    // on unit keeps an empty rectangle from dividing by zero.
    const float w = std::round(rect.w / unit * 32) / 32, h = std::round(rect.h / unit * 32) / 32;
    const Point c = rect.Centre();
    // The twinkle sits in the transform, so the painting itself never depends on time. The pulse
    // runs from 0.842 to 1.053; times the star's own 0.95, its points reach 0.8 to 1.0 of half the
    // side.
    p.PushTransform(Affine::Translate(c.x, c.y) * Affine::Scale(pulse * unit, pulse * unit));
    p.PushAlpha(fade);
    // A star's glow reaches past its square; a bill's soft edge just past its own.
    const float reach = sprite == Sprite::Star ? 0.12f : 0.04f;
    // The margin is in units of the shorter side and grows the picture on all four sides: a square
    // star gets bounds from -0.62 to 0.62, enough for its halo at 0.55.
    const Rect local{-w / 2 - reach, -h / 2 - reach, w + 2 * reach, h + 2 * reach};
    const std::uint64_t key = KeyMaker().Text("sprite").Add(sprite).Add(solid).Key();
    // Four arguments with a Sprite select the overload that fills shapes, so this does not come
    // back to DrawSpritePicture. The lambda captures by reference and PaintRef does not own it; it
    // lives until the DrawPicture call returns, as PaintRef requires.
    p.DrawPicture(key, local, [&](Painter& painter) {
        DrawSprite(painter, sprite, {-w / 2, -h / 2, w, h}, solid);
    });
    p.PopAlpha();
    p.PopTransform();
    return true;
}

// The alpha of the colour passed in is ignored: the rim is set to 0.3 and the core, 30 percent
// nearer to white, to 0.45.
PuffDiscs PuffLook(Rgba solid) {
    return {solid.WithAlpha(0.3f), Mix(solid, Rgba{1, 1, 1}, 0.3f).WithAlpha(0.45f)};
}

// Finds the two colours that make the pair, rim first and core over it, look like one picture
// faded as a whole. Multiplying both alphas by the fade is not enough: at 0.5 the centre would
// cover 0.225 + 0.15 * 0.775 = 0.341, where half of the unfaded 0.615 is 0.3075.
PuffDiscs FadedPuff(const PuffDiscs& look, float fade) {
    fade = std::clamp(fade, 0.0f, 1.0f);
    const Rgba& rim = look.rim;
    const Rgba& core = look.core;
    // Where the core lies, the unfaded pair covers `both` and shows `shown` (premultiplied).
    const float both = core.a + rim.a * (1 - core.a);
    // Outside the core only the rim shows, so its alpha is simply scaled. For PuffLook's alphas at
    // fade 0.5 it is 0.15, and the core then needs (0.3075 - 0.15) / 0.85 = 0.185. At fade 1 the
    // core's own alpha comes out again.
    const float rimA = rim.a * fade;
    // The faded core over the faded rim must cover fade * both and show fade * shown.
    const float coreA = rimA >= 1 ? 0 : (fade * both - rimA) / (1 - rimA);
    // Reached at fade 0, among others; leaving here also keeps channel from dividing by zero.
    if (coreA <= 0)
        return {rim.WithAlpha(rimA), core.WithAlpha(0)};
    auto channel = [&](float coreC, float rimC) {
        const float shown = coreC * core.a + rimC * rim.a * (1 - core.a);
        // Takes what the rim still contributes out of the wanted colour and divides by the core's
        // new alpha. With a black rim, a core channel of 0.3 and fade 0.5 this is 0.0675 / 0.185 =
        // 0.364, so the core gets a little brighter as it thins.
        return std::clamp((fade * shown - rimC * rimA * (1 - coreA)) / coreA, 0.0f, 1.0f);
    };
    return {rim.WithAlpha(rimA),
            {channel(core.r, rim.r), channel(core.g, rim.g), channel(core.b, rim.b), coreA}};
}

void DrawBillInAir(Painter& p, Sprite bill, const Rect& rect, float fade, double time) {
    // Faded, the three shapes would show through each other; the kept picture fades as one.
    if (fade >= 1 && IsBill(bill) && p.PrefersPlainShapes() && PlainBill(p, rect)) {
        // The white tint at full alpha keeps the bill's own green or gold. This overload goes
        // around the atlas and takes the plain branch of Bill, as PlainBill has just been tested
        // on the same rectangle.
        DrawSprite(p, bill, rect, Rgba{1, 1, 1, 1});
        return;
    }
    // Larger or faded bills come here, as do all on backends that do not prefer plain shapes. The
    // fade travels as the tint's alpha, which DrawSpritePicture turns into PushAlpha.
    DrawSpritePicture(p, bill, rect, Rgba{1, 1, 1, fade}, time);
}

} // namespace render::art
