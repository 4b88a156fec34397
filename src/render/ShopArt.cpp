/*
 * Draws each picture as a stack of flat shapes, painted back to front, so later calls cover the
 * edges of earlier ones. DrawShopSprite picks the routine by name and passes it the box or a Frame
 * over it, whose coordinates are fractions from 0 at the top left to 1, so a picture scales with
 * its box. The main colour generally goes through Tinted, while fixed colours take just the alpha
 * of the tint, so the whole picture fades together. Nothing is kept between calls: movement comes
 * from the time argument alone.
 */
#include "render/ShopArt.h"

#include "render/ArtFrame.h"
#include "render/SceneArt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render::art {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr unsigned kGold = 0xf1c40f;

Rgba Lighter(Rgba c, float t) {
    return Mix(c, Rgba{1, 1, 1, c.a}, t);
}

// A chest's box: planks, a gold rim, two gold bands and a lock.
void ChestBox(Painter& p, const Frame& f, Rgba wood, Rgba gold) {
    // The darker box fills the frame and the lighter one is inset by 0.04 at the sides and 0.06
    // above and below, which leaves a dark border without a stroke.
    p.FillRect(f.Box(0, 0, 1, 1), Shade(wood, 0.7f), f.H(0.1f));
    p.FillRect(f.Box(0.04f, 0.06f, 0.92f, 0.88f), wood, f.H(0.08f));
    for (float fy : {0.38f, 0.66f})
        p.FillRect(f.Box(0.04f, fy, 0.92f, 0.03f), Shade(wood, 0.8f));
    for (float fx : {0.16f, 0.76f})
        p.FillRect(f.Box(fx, 0, 0.08f, 1), gold);
    // The rim comes after the upright bands so that it covers their top ends.
    p.FillRect(f.Box(0, 0, 1, 0.12f), gold, f.H(0.05f));
    p.FillRect(f.Box(0.42f, 0.2f, 0.16f, 0.34f), Shade(gold, 0.85f), f.W(0.02f));
    p.FillCircle(f(0.5f, 0.34f), f.W(0.03f), Shade(wood, 0.4f));
}

// A chest's domed lid: its front, a gold edge and the two bands over it.
void ChestLid(Painter& p, const Frame& f, Rgba wood, Rgba gold) {
    // Both ellipses reach below the frame (0.62 + 0.6 = 1.22 for this one). BoosterChest draws its
    // box after the lid, which hides that part; keep that order.
    p.FillEllipse(f(0.5f, 0.62f), f.W(0.5f), f.H(0.6f), Shade(wood, 0.7f));
    p.FillEllipse(f(0.5f, 0.64f), f.W(0.47f), f.H(0.54f), Lighter(wood, 0.12f));
    p.FillRect(f.Box(0, 0.62f, 1, 0.38f), wood);
    p.FillRect(f.Box(0, 0.84f, 1, 0.16f), gold, f.H(0.06f));
    for (float fx : {0.16f, 0.76f})
        p.FillRect(f.Box(fx, 0.06f, 0.08f, 0.94f), gold);
}

void MoneyChest(Painter& p, const Frame& f, Rgba wood) {
    const Rgba gold = Hex(kGold, wood.a);
    // The open lid behind, then the coins heaped over the box.
    p.FillRect(f.Box(0.12f, 0.1f, 0.76f, 0.34f), Shade(wood, 0.55f), f.W(0.06f));
    p.FillRect(f.Box(0.16f, 0.14f, 0.68f, 0.26f), Shade(wood, 0.75f), f.W(0.05f));
    // Nine coins run from x 0.2 to 0.8. The sine bends the row and each third coin, starting with
    // the second, sits 0.05 higher: for i = 1, y is 0.44 - 0.032 - 0.05, about 0.36.
    for (int i = 0; i < 9; ++i) {
        const float fx = 0.2f + 0.075f * static_cast<float>(i);
        const float fy = 0.44f - 0.05f * std::sin(static_cast<float>(i) * 0.7f) - (i % 3 == 1 ? 0.05f : 0.0f);
        p.FillCircle(f(fx, fy), f.W(0.075f), Shade(gold, 0.8f));
        p.FillCircle(f(fx, fy - 0.01f), f.W(0.06f), gold);
    }
    // Drawn last so that its front, starting at 0.46, hides the lower part of the heap.
    ChestBox(p, Frame{f.Box(0.08f, 0.46f, 0.84f, 0.44f)}, wood, gold);
}

void BoosterChest(Painter& p, const Frame& f, Rgba wood, double time) {
    const Rgba gold = Hex(kGold, wood.a);
    // Ranges from 0.6 to 1, so the glow's radius swings between 0.3 and 0.5 of the width.
    const float pulse = 0.8f + 0.2f * static_cast<float>(std::sin(time * 4));
    Glow(p, f(0.5f, 0.5f), f.W(0.5f) * pulse, Hex(0xa29bfe, 0.45f * wood.a), 4);
    ChestLid(p, Frame{f.Box(0.08f, 0.16f, 0.84f, 0.3f)}, wood, gold);
    ChestBox(p, Frame{f.Box(0.08f, 0.46f, 0.84f, 0.42f)}, wood, gold);
    // A lightning bolt on the lock: boosters inside.
    p.FillPolygon(std::array<Point, 6>{f(0.54f, 0.22f), f(0.4f, 0.42f), f(0.5f, 0.42f), f(0.44f, 0.6f),
                                       f(0.62f, 0.36f), f(0.51f, 0.36f)},
                  Hex(0xfff3b0, wood.a));
}

// Light rays turning behind the opened chest.
void Rays(Painter& p, const Rect& box, Rgba light) {
    const Point c = box.Centre();
    const float reach = std::min(box.w, box.h) * 0.5f;
    constexpr int kRays = 12;
    for (int i = 0; i < kRays; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kRays;
        // Rays are 30 degrees apart and each spans 7.5 degrees on both sides of its axis, so ray
        // and gap are equally wide. The angles do not depend on time: by itself the picture stands
        // still.
        const float half = kPi / kRays * 0.5f;
        p.FillPolygon(
            std::array<Point, 3>{c,
                                 {c.x + std::cos(a - half) * reach, c.y + std::sin(a - half) * reach},
                                 {c.x + std::cos(a + half) * reach, c.y + std::sin(a + half) * reach}},
            light.WithAlpha(light.a * (i % 2 ? 0.35f : 0.6f)));
    }
    Glow(p, c, reach * 0.6f, light.WithAlpha(light.a * 0.6f), 4);
}

void Stopwatch(Painter& p, const Frame& f, Rgba body) {
    const Rgba dark = Hex(0x2d3436, body.a);
    p.FillRect(f.Box(0.42f, 0.06f, 0.16f, 0.1f), dark, f.W(0.02f));
    Limb(p, f(0.78f, 0.2f), f(0.84f, 0.14f), f.W(0.06f), dark);
    p.FillCircle(f(0.5f, 0.56f), f.W(0.4f), dark);
    p.FillCircle(f(0.5f, 0.56f), f.W(0.33f), body);
    // Twelve marks, one every 30 degrees; i % 3 is 0 for i = 0, 3, 6 and 9, which makes the
    // quarter marks larger.
    for (int i = 0; i < 12; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 12;
        const Point at = f(0.5f + 0.27f * std::cos(a), 0.56f + 0.27f * std::sin(a));
        p.FillCircle(at, f.W(i % 3 ? 0.012f : 0.022f), dark);
    }
    Limb(p, f(0.5f, 0.56f), f(0.5f, 0.34f), f.W(0.04f), dark);
    Limb(p, f(0.5f, 0.56f), f(0.66f, 0.62f), f.W(0.04f), Hex(0xe84118, body.a));
}

void Flame(Painter& p, const Frame& f, Rgba body, double time) {
    // Added to the tip alone, so the flame sways by up to 0.03 while its base stays put.
    const float flicker = 0.03f * static_cast<float>(std::sin(time * 9));
    // One layer, scaled about the centre of the frame. At scale 1 the tip is at 0.5 - 0.42 = 0.08;
    // at 0.4 it is at 0.5 - 0.168 = 0.332, well inside the outer layers.
    auto tongue = [&](float scale, Rgba c) {
        const float s = scale;
        p.FillPolygon(
            std::array<Point, 7>{f(0.5f + flicker, 0.5f - 0.42f * s), f(0.5f + 0.2f * s, 0.5f - 0.1f * s),
                                 f(0.5f + 0.3f * s, 0.5f + 0.2f * s), f(0.5f, 0.5f + 0.4f * s),
                                 f(0.5f - 0.3f * s, 0.5f + 0.2f * s), f(0.5f - 0.22f * s, 0.5f - 0.06f * s),
                                 f(0.5f - 0.1f * s, 0.5f - 0.2f * s)},
            c);
        // Rounds off the polygon's pointed base: at scale 1 the circle reaches 0.66 + 0.29 = 0.95,
        // past the point at 0.9.
        p.FillCircle(f(0.5f, 0.5f + 0.16f * s), f.W(0.29f * s), c);
    };
    tongue(1, body);
    tongue(0.68f, Hex(0xff9f1a, body.a));
    tongue(0.4f, Hex(0xfff3b0, body.a));
}

void MapPin(Painter& p, const Frame& f, Rgba body) {
    p.FillEllipse(f(0.5f, 0.9f), f.W(0.2f), f.H(0.05f), Rgba{0, 0, 0, 0.3f * body.a});
    // The head is drawn over the top of this triangle. At y 0.44 the disc is about 0.27 wide on
    // either side of the middle, enough to cover the corners at 0.26.
    p.FillPolygon(std::array<Point, 3>{f(0.24f, 0.44f), f(0.76f, 0.44f), f(0.5f, 0.9f)}, Shade(body, 0.8f));
    p.FillCircle(f(0.5f, 0.38f), f.W(0.28f), body);
    p.FillCircle(f(0.5f, 0.38f), f.W(0.11f), Hex(0xffffff, body.a));
    p.FillEllipse(f(0.4f, 0.26f), f.W(0.07f), f.H(0.04f), Rgba{1, 1, 1, 0.4f * body.a});
}

void Sword(Painter& p, const Frame& f, Point hilt, Point tip, Rgba blade, Rgba gold) {
    p.StrokeLine(hilt, tip, f.W(0.08f), blade);
    p.StrokeLine(hilt, {hilt.x + (tip.x - hilt.x) * 0.9f, hilt.y + (tip.y - hilt.y) * 0.9f}, f.W(0.02f),
                 Lighter(blade, 0.6f));
    const float dx = tip.x - hilt.x, dy = tip.y - hilt.y;
    // The floor prevents a division by zero when hilt and tip coincide.
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
    const Point guard{hilt.x + dx * 0.12f, hilt.y + dy * 0.12f};
    // (-dy, dx) is the blade's direction turned by 90 degrees; dividing by len makes the guard's
    // half-length 0.14 of the width whatever the sword's length.
    const Point side{-dy / len * f.W(0.14f), dx / len * f.W(0.14f)};
    Limb(p, {guard.x - side.x, guard.y - side.y}, {guard.x + side.x, guard.y + side.y}, f.W(0.06f), gold);
    Limb(p, hilt, {hilt.x - dx * 0.12f, hilt.y - dy * 0.12f}, f.W(0.07f), Shade(gold, 0.7f));
}

void Swords(Painter& p, const Frame& f, Rgba blade) {
    const Rgba gold = Hex(kGold, blade.a);
    Sword(p, f, f(0.22f, 0.8f), f(0.84f, 0.16f), blade, gold);
    // Mirror image of the first about x 0.5, painted over it where they cross.
    Sword(p, f, f(0.78f, 0.8f), f(0.16f, 0.16f), blade, gold);
}

void BillStack(Painter& p, const Frame& f, Rgba body) {
    // From the bottom up, y 0.66 to 0.30, so each bundle overlaps the one below; odd ones are
    // shifted by 0.04 for an uneven pile.
    for (int i = 0; i < 4; ++i) {
        const float fy = 0.66f - 0.12f * static_cast<float>(i);
        const float fx = 0.12f + (i % 2 ? 0.04f : 0.0f);
        p.FillRect(f.Box(fx, fy, 0.72f, 0.2f), Shade(body, 0.65f), f.W(0.03f));
        p.FillRect(f.Box(fx + 0.02f, fy + 0.02f, 0.68f, 0.16f), body, f.W(0.025f));
        p.FillEllipse(f(fx + 0.36f, fy + 0.1f), f.W(0.07f), f.H(0.05f), Lighter(body, 0.5f));
    }
    // Runs from the top of the highest bundle, 0.30, to the bottom of the lowest, 0.66 + 0.2 =
    // 0.86.
    p.FillRect(f.Box(0.4f, 0.3f, 0.12f, 0.56f), Hex(kGold, body.a));
}

void AchievementStar(Painter& p, const Rect& box, Rgba tint) {
    const float rad = std::min(box.w, box.h) * 0.48f;
    const Point c = box.Centre();
    // White means no tint, which gives the shaded gold star with glow; another tint gives one flat
    // star in exactly that colour.
    if (IsWhite(tint)) {
        const Rgba gold = Hex(kGold, tint.a);
        Glow(p, c, rad * 1.25f, gold.WithAlpha(0.35f * tint.a), 3);
        Star(p, c, rad, Shade(gold, 0.8f));
        Star(p, {c.x, c.y - rad * 0.04f}, rad * 0.78f, gold);
        Star(p, {c.x - rad * 0.1f, c.y - rad * 0.14f}, rad * 0.28f, Lighter(gold, 0.6f));
        return;
    }
    Star(p, c, rad, tint);
}

// A house front: walls, a roof and rows of windows (the tiles of the mansions).
void SmallHouse(Painter& p, const Frame& f, Rgba wall, Rgba roof) {
    const Rgba glass = Hex(0xbfe3ff, wall.a);
    p.FillRect(f.Box(0.18f, 0.44f, 0.64f, 0.46f), wall);
    p.FillPolygon(std::array<Point, 3>{f(0.1f, 0.46f), f(0.5f, 0.14f), f(0.9f, 0.46f)}, roof);
    p.FillRect(f.Box(0.62f, 0.18f, 0.08f, 0.16f), Shade(roof, 0.7f));
    p.FillRect(f.Box(0.44f, 0.64f, 0.12f, 0.26f), Shade(roof, 0.6f), f.W(0.02f));
    for (float fx : {0.25f, 0.63f})
        p.FillRect(f.Box(fx, 0.54f, 0.12f, 0.12f), glass, f.W(0.01f));
}

void ModernHouse(Painter& p, const Frame& f, Rgba wall, Rgba trim) {
    const Rgba glass = Hex(0x74b9ff, wall.a);
    p.FillRect(f.Box(0.08f, 0.5f, 0.84f, 0.38f), wall);
    p.FillRect(f.Box(0.3f, 0.24f, 0.6f, 0.28f), Shade(wall, 0.92f));
    p.FillRect(f.Box(0.26f, 0.2f, 0.68f, 0.05f), trim);
    p.FillRect(f.Box(0.05f, 0.46f, 0.9f, 0.05f), trim);
    p.FillRect(f.Box(0.36f, 0.29f, 0.48f, 0.16f), glass);
    p.FillRect(f.Box(0.14f, 0.58f, 0.44f, 0.22f), glass);
    p.FillRect(f.Box(0.66f, 0.62f, 0.14f, 0.26f), trim);
}

void LuxuryHouse(Painter& p, const Frame& f, Rgba wall, Rgba roof) {
    const Rgba glass = Hex(0xbfe3ff, wall.a);
    p.FillRect(f.Box(0.04f, 0.5f, 0.92f, 0.38f), Shade(wall, 0.85f));
    p.FillRect(f.Box(0.22f, 0.36f, 0.56f, 0.52f), wall);
    p.FillPolygon(std::array<Point, 3>{f(0.18f, 0.38f), f(0.5f, 0.14f), f(0.82f, 0.38f)}, roof);
    p.FillRect(f.Box(0.02f, 0.46f, 0.96f, 0.05f), roof);
    // The columns are painted after the roof edge and so pass in front of it; the door later fits
    // the gap between the middle two, from 0.44 to 0.56.
    for (float fx : {0.28f, 0.4f, 0.56f, 0.68f})
        p.FillRect(f.Box(fx, 0.42f, 0.04f, 0.46f), Lighter(wall, 0.5f));
    for (float fx : {0.08f, 0.82f})
        p.FillRect(f.Box(fx, 0.6f, 0.1f, 0.14f), glass);
    p.FillRect(f.Box(0.45f, 0.66f, 0.1f, 0.22f), Hex(0x5d4037, wall.a));
}

void PoolTile(Painter& p, const Frame& f, Rgba water, double time) {
    p.FillRect(f.Box(0.08f, 0.22f, 0.84f, 0.6f), Hex(0xf5f0e6, water.a), f.W(0.1f));
    p.FillRect(f.Box(0.14f, 0.28f, 0.72f, 0.48f), water, f.W(0.07f));
    for (int i = 0; i < 3; ++i) {
        const float fy = 0.38f + 0.12f * static_cast<float>(i);
        // Adding i puts the three ripples one radian out of step, so they drift separately.
        const float shift = 0.03f * static_cast<float>(std::sin(time * 2 + i));
        p.FillRect(f.Box(0.24f + shift, fy, 0.3f, 0.03f), Lighter(water, 0.5f), f.W(0.015f));
    }
    const Rgba steel = Hex(0xdfe6e9, water.a);
    for (float fx : {0.66f, 0.76f})
        p.StrokePolyline(std::array<Point, 3>{f(fx, 0.52f), f(fx, 0.18f), f(fx + 0.05f, 0.14f)}, f.W(0.025f),
                         steel);
}

void CarSide(Painter& p, const Frame& f, Rgba body) {
    const Rgba glass = Hex(0x2d3436, body.a);
    p.FillPolygon(std::array<Point, 8>{f(0.04f, 0.66f), f(0.06f, 0.52f), f(0.3f, 0.46f), f(0.42f, 0.32f),
                                       f(0.66f, 0.32f), f(0.8f, 0.46f), f(0.96f, 0.52f), f(0.96f, 0.66f)},
                  body);
    p.FillPolygon(std::array<Point, 4>{f(0.36f, 0.46f), f(0.45f, 0.36f), f(0.64f, 0.36f), f(0.74f, 0.46f)},
                  glass);
    p.FillRect(f.Box(0.04f, 0.54f, 0.92f, 0.03f), Lighter(body, 0.35f));
    // Last, because the wheels reach from 0.58 to 0.78 and must cover the lower edge of the body
    // at 0.66.
    for (float fx : {0.24f, 0.76f}) {
        p.FillCircle(f(fx, 0.68f), f.W(0.1f), Hex(0x1e1e1e, body.a));
        p.FillCircle(f(fx, 0.68f), f.W(0.05f), Hex(0xb2bec3, body.a));
    }
}

void Girls(Painter& p, const Frame& f, Rgba dress) {
    // Just the first dress follows the tint; the other colours are fixed and take its alpha.
    const Rgba dresses[3] = {dress, Hex(0xa29bfe, dress.a), Hex(0xfdcb6e, dress.a)};
    const Rgba skins[3] = {Hex(0xf1c27d, dress.a), Hex(0x8d5524, dress.a), Hex(0xe0ac69, dress.a)};
    const Rgba hair[3] = {Hex(0x2d1b0e, dress.a), Hex(0x111111, dress.a), Hex(0xf9ca24, dress.a)};
    for (int i = 0; i < 3; ++i) {
        const float cx = 0.24f + 0.26f * static_cast<float>(i);
        // Lifts the middle figure's head, arm and shoulders while the hem stays at 0.9, so she
        // looks taller.
        const float up = i == 1 ? -0.05f : 0.0f;
        p.FillPolygon(std::array<Point, 3>{f(cx, 0.44f + up), f(cx + 0.14f, 0.9f), f(cx - 0.14f, 0.9f)},
                      dresses[i]);
        p.FillCircle(f(cx, 0.36f + up), f.W(0.11f), hair[i]);
        p.FillCircle(f(cx, 0.37f + up), f.W(0.085f), skins[i]);
        Limb(p, f(cx + 0.04f, 0.5f + up), f(cx + 0.14f, 0.3f + up), f.W(0.035f), skins[i]);
    }
}

void HelicopterSide(Painter& p, const Frame& f, Rgba body, Rgba accent) {
    const Rgba dark = Shade(body, 0.7f);
    p.FillRect(f.Box(0.08f, 0.2f, 0.84f, 0.04f), dark, f.W(0.02f));
    p.FillRect(f.Box(0.47f, 0.22f, 0.06f, 0.12f), dark);
    p.FillPolygon(std::array<Point, 4>{f(0.5f, 0.48f), f(0.94f, 0.44f), f(0.94f, 0.5f), f(0.5f, 0.6f)}, body);
    p.FillRect(f.Box(0.88f, 0.34f, 0.04f, 0.18f), accent);
    p.FillEllipse(f(0.42f, 0.5f), f.W(0.26f), f.H(0.17f), body);
    p.FillEllipse(f(0.3f, 0.46f), f.W(0.12f), f.H(0.1f), Hex(0x74b9ff, body.a));
    p.FillRect(f.Box(0.28f, 0.52f, 0.3f, 0.04f), accent);
    for (float fx : {0.3f, 0.52f})
        p.FillRect(f.Box(fx, 0.64f, 0.03f, 0.1f), dark);
    p.FillRect(f.Box(0.18f, 0.74f, 0.5f, 0.04f), dark, f.W(0.02f));
}

} // namespace

bool DrawShopSprite(Painter& p, std::string_view name, const Rect& box, Rgba tint, double time) {
    // These four names return before the square frame is made: the chest parts stretch to the
    // whole box, and Rays and AchievementStar centre themselves on its shorter side.
    if (name == "ChestBody") {
        ChestBox(p, Frame{box}, Tinted(Hex(0x6c3fc4), tint), Hex(kGold, tint.a));
        return true;
    }
    if (name == "ChestLid") {
        ChestLid(p, Frame{box}, Tinted(Hex(0x7d52d6), tint), Hex(kGold, tint.a));
        return true;
    }
    if (name == "Rays") {
        Rays(p, box, Tinted(Hex(0xfff3b0), tint));
        return true;
    }
    if (name == "AchievementStar") {
        AchievementStar(p, box, tint);
        return true;
    }
    // The remaining pictures keep their proportions in a centred square: a box 200 wide and 100
    // high gives side 100, shifted right by 50.
    const float side = std::min(box.w, box.h);
    const Frame f{{box.x + (box.w - side) / 2, box.y + (box.h - side) / 2, side, side}};
    if (name == "ChestMoney") {
        MoneyChest(p, f, Tinted(Hex(0x8d5524), tint));
    } else if (name == "ChestBooster") {
        BoosterChest(p, f, Tinted(Hex(0x6c3fc4), tint), time);
    } else if (name == "Stopwatch") {
        Stopwatch(p, f, Tinted(Hex(0xffffff), tint));
    } else if (name == "Flame") {
        Flame(p, f, Tinted(Hex(0xe84118), tint), time);
    } else if (name == "MapPin") {
        MapPin(p, f, Tinted(Hex(0xff3f5e), tint));
    } else if (name == "Swords") {
        Swords(p, f, Tinted(Hex(0xdfe6e9), tint));
    } else if (name == "BillStack") {
        BillStack(p, f, Tinted(Hex(0x27ae60), tint));
    } else if (name == "PropertySmallMansion") {
        SmallHouse(p, f, Tinted(Hex(0xf6e7c1), tint), Hex(0xb5563b, tint.a));
    } else if (name == "PropertyModernMansion") {
        ModernHouse(p, f, Tinted(Hex(0xeef2f5), tint), Hex(0x2d3436, tint.a));
    } else if (name == "PropertyLuxuryMansion") {
        LuxuryHouse(p, f, Tinted(Hex(0xf5f0e6), tint), Hex(0x4a4a68, tint.a));
    } else if (name == "PropertyPool") {
        PoolTile(p, f, Tinted(Hex(0x35c8f0), tint), time);
    } else if (name == "PropertyCar") {
        CarSide(p, f, Tinted(Hex(0xe84118), tint));
    } else if (name == "PropertyGirls") {
        Girls(p, f, Tinted(Hex(0xfd79a8), tint));
    } else if (name == "PropertyHelicopter") {
        HelicopterSide(p, f, Tinted(Hex(0x2d3436), tint), Hex(kGold, tint.a));
    } else {
        // Nothing has been painted by this point, so the caller can try another source for the
        // name.
        return false;
    }
    return true;
}

} // namespace render::art
