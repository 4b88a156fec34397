/*
 * Draws the item icons as plain shapes, chosen by sprite name. DrawItemSprite fits a centred
 * square into the box, tints the icon's own body colour and calls one shape function, which places
 * its points as fractions of that square, with y growing downwards. The neon sign is the exception
 * and fills the whole box. Names not known here go on to the shop sprites and then the panel
 * sprites. No state is kept: moving icons work out their pose from the time passed in, and the
 * tint's alpha is carried into the colours so that an icon fades as one.
 */
#include "render/ItemArt.h"

#include "render/ArtFrame.h"
#include "render/PanelArt.h"
#include "render/SceneArt.h"
#include "render/ShopArt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render::art {

namespace {

constexpr float kPi = 3.14159265358979f;

void Ruby(Painter& p, const Frame& f, Rgba body) {
    // The white carries the body's alpha, so mixing towards it does not make a faded stone more
    // opaque.
    const Rgba light = Mix(body, Rgba{1, 1, 1, body.a}, 0.45f);
    const Rgba dark = Shade(body, 0.6f);
    p.FillPolygon(std::array<Point, 5>{f(0.22f, 0.16f), f(0.78f, 0.16f), f(0.96f, 0.38f), f(0.5f, 0.94f),
                                       f(0.04f, 0.38f)},
                  body);
    p.FillPolygon(std::array<Point, 4>{f(0.22f, 0.16f), f(0.78f, 0.16f), f(0.66f, 0.38f), f(0.34f, 0.38f)},
                  light);
    // The whole outline is already filled, so only the middle and right facets are painted over
    // it; the left one keeps the plain body colour.
    p.FillPolygon(std::array<Point, 3>{f(0.34f, 0.38f), f(0.66f, 0.38f), f(0.5f, 0.94f)}, Shade(body, 0.85f));
    p.FillPolygon(std::array<Point, 3>{f(0.66f, 0.38f), f(0.96f, 0.38f), f(0.5f, 0.94f)}, dark);
    p.FillCircle(f(0.36f, 0.27f), f.W(0.05f), Rgba{1, 1, 1, 0.7f * body.a});
}

void Influence(Painter& p, const Frame& f, Rgba body, Rgba accent) {
    p.FillCircle(f(0.5f, 0.5f), f.W(0.46f), Shade(body, 0.7f));
    // The smaller disc leaves a darker rim 0.08 of the square wide.
    p.FillCircle(f(0.5f, 0.5f), f.W(0.38f), body);
    Star(p, f(0.5f, 0.52f), f.W(0.28f), accent);
}

void Cross(Painter& p, const Frame& f, Rgba body) {
    const float width = f.W(0.2f);
    Limb(p, f(0.24f, 0.24f), f(0.76f, 0.76f), width, body);
    Limb(p, f(0.76f, 0.24f), f(0.24f, 0.76f), width, body);
}

void Hand(Painter& p, const Frame& f, Rgba body) {
    const Rgba edge = Hex(0x2d3436, body.a);
    // The pointing finger, then the fist, each outlined.
    for (int pass = 0; pass < 2; ++pass) {
        // All parts are drawn 0.05 thicker in the edge colour first, then at their true size on
        // top, which leaves a rim of 0.025 on each side. Outlining part by part would draw dark
        // lines where finger, fist and thumb join.
        const Rgba c = pass == 0 ? edge : body;
        const float grow = pass == 0 ? f.W(0.05f) : 0;
        Limb(p, f(0.3f, 0.12f), f(0.3f, 0.5f), f.W(0.16f) + grow, c);
        // The corner moves out by half of grow while the size gains all of it, so the larger fist
        // stays centred behind the smaller one.
        p.FillRect({f(0.22f, 0.42f).x - grow / 2, f(0.22f, 0.42f).y - grow / 2, f.W(0.58f) + grow,
                    f.H(0.42f) + grow},
                   c, f.W(0.14f));
        Limb(p, f(0.78f, 0.52f), f(0.64f, 0.66f), f.W(0.12f) + grow, c);
    }
    for (float fx : {0.42f, 0.54f, 0.66f})
        p.StrokeLine(f(fx, 0.46f), f(fx, 0.6f), f.W(0.02f), Shade(body, 0.75f));
}

void Tee(Painter& p, const Frame& f, Rgba body, Rgba accent) {
    p.FillPolygon(std::array<Point, 10>{f(0.34f, 0.14f), f(0.5f, 0.22f), f(0.66f, 0.14f), f(0.95f, 0.32f),
                                        f(0.84f, 0.5f), f(0.74f, 0.45f), f(0.74f, 0.9f), f(0.26f, 0.9f),
                                        f(0.26f, 0.45f), f(0.16f, 0.5f)},
                  body);
    // The outline above stops at the left sleeve's inner edge. This triangle shares that edge,
    // from (0.34, 0.14) to (0.16, 0.5), and adds the sleeve's outer corner.
    p.FillPolygon(std::array<Point, 3>{f(0.05f, 0.32f), f(0.34f, 0.14f), f(0.16f, 0.5f)}, body);
    p.FillRect({f(0.26f, 0.56f).x, f(0.26f, 0.56f).y, f.W(0.48f), f.H(0.08f)}, accent);
}

void Pants(Painter& p, const Frame& f, Rgba body) {
    // The point at (0.5, 0.4) is the crotch: the outline climbs to it between the two hems, which
    // parts the legs.
    p.FillPolygon(std::array<Point, 7>{f(0.24f, 0.1f), f(0.76f, 0.1f), f(0.84f, 0.92f), f(0.58f, 0.92f),
                                       f(0.5f, 0.4f), f(0.42f, 0.92f), f(0.16f, 0.92f)},
                  body);
    p.FillRect({f(0.24f, 0.1f).x, f(0.24f, 0.1f).y, f.W(0.52f), f.H(0.1f)}, Shade(body, 0.6f));
    p.FillRect({f(0.46f, 0.12f).x, f(0.46f, 0.12f).y, f.W(0.08f), f.H(0.06f)}, Hex(0xf1c40f, body.a),
               f.W(0.01f));
}

void Jacket(Painter& p, const Frame& f, Rgba body, Rgba accent) {
    p.FillPolygon(std::array<Point, 8>{f(0.32f, 0.1f), f(0.68f, 0.1f), f(0.94f, 0.3f), f(0.88f, 0.9f),
                                       f(0.12f, 0.9f), f(0.06f, 0.3f), f(0.06f, 0.3f), f(0.32f, 0.1f)},
                  body);
    p.FillPolygon(std::array<Point, 3>{f(0.38f, 0.1f), f(0.62f, 0.1f), f(0.5f, 0.56f)},
                  Hex(0xffffff, body.a));
    // Both lapels end at the shirt's lowest point, (0.5, 0.56), so moving it means changing all
    // three triangles. The tie comes last, over the shirt.
    p.FillPolygon(std::array<Point, 3>{f(0.32f, 0.1f), f(0.5f, 0.56f), f(0.3f, 0.42f)}, Shade(body, 0.7f));
    p.FillPolygon(std::array<Point, 3>{f(0.68f, 0.1f), f(0.7f, 0.42f), f(0.5f, 0.56f)}, Shade(body, 0.7f));
    p.FillPolygon(std::array<Point, 4>{f(0.46f, 0.16f), f(0.54f, 0.16f), f(0.56f, 0.42f), f(0.44f, 0.42f)},
                  accent);
}

void Hat(Painter& p, const Frame& f, Rgba body, Rgba accent) {
    // The brim goes first so that the crown, whose base at 0.68 lies inside it, covers its middle.
    // The crown's centre point at 0.32 is lower than its corners at 0.26, which makes the dent.
    p.FillEllipse(f(0.5f, 0.7f), f.W(0.46f), f.H(0.12f), Shade(body, 0.75f));
    p.FillPolygon(std::array<Point, 5>{f(0.24f, 0.68f), f(0.3f, 0.26f), f(0.5f, 0.32f), f(0.7f, 0.26f),
                                       f(0.76f, 0.68f)},
                  body);
    p.FillRect({f(0.25f, 0.56f).x, f(0.25f, 0.56f).y, f.W(0.5f), f.H(0.1f)}, accent);
}

void Shoe(Painter& p, const Frame& f, Rgba body, Rgba accent) {
    p.FillPolygon(std::array<Point, 6>{f(0.1f, 0.3f), f(0.42f, 0.3f), f(0.56f, 0.5f), f(0.92f, 0.58f),
                                       f(0.94f, 0.76f), f(0.08f, 0.76f)},
                  body);
    // The sole starts at 0.74, above the upper's lower edge at 0.76, so no gap shows between them.
    p.FillRect({f(0.06f, 0.74f).x, f(0.06f, 0.74f).y, f.W(0.9f), f.H(0.1f)}, Hex(0xffffff, body.a),
               f.W(0.04f));
    for (float fx : {0.44f, 0.54f, 0.64f})
        p.StrokeLine(f(fx - 0.04f, 0.42f), f(fx + 0.04f, 0.5f), f.W(0.03f), accent);
}

void Chain(Painter& p, const Frame& f, Rgba body) {
    const int links = 12;
    // Both ends count, so there are 13 links over half a turn. As y grows downwards, the sine
    // makes the chain hang: link 6 is at a quarter turn, at (0.5, 0.62), and the pendant drawn
    // afterwards covers it.
    for (int i = 0; i <= links; ++i) {
        const float a = kPi * static_cast<float>(i) / static_cast<float>(links);
        p.FillEllipse(
            {f(0.5f, 0.2f).x + f.W(0.36f) * std::cos(a), f(0.5f, 0.2f).y + f.H(0.42f) * std::sin(a)},
            f.W(0.05f), f.W(0.035f), i % 2 ? Shade(body, 0.75f) : body);
    }
    p.FillCircle(f(0.5f, 0.72f), f.W(0.16f), Shade(body, 0.75f));
    p.FillCircle(f(0.5f, 0.72f), f.W(0.12f), body);
    CentredText(p, "$", f(0.5f, 0.72f), f.W(0.18f), Shade(body, 0.5f));
}

void Sceptre(Painter& p, const Frame& f, Rgba body, Rgba accent) {
    Limb(p, f(0.3f, 0.9f), f(0.62f, 0.34f), f.W(0.09f), Shade(body, 0.8f));
    // Drawn after the staff, to hide its upper end.
    p.FillCircle(f(0.66f, 0.26f), f.W(0.16f), body);
    p.FillCircle(f(0.62f, 0.22f), f.W(0.05f), Rgba{1, 1, 1, 0.6f * body.a});
    Star(p, f(0.66f, 0.26f), f.W(0.08f), accent);
}

void Spring(Painter& p, const Frame& f, Rgba body, Rgba accent, double time) {
    const float bounce = 0.04f * static_cast<float>(std::sin(time * 6));
    for (int i = 0; i < 4; ++i) {
        // Each coil takes 0.3 of the bounce for every step up, so the lowest stays still, the top
        // one moves by 0.9 of it and the arrow by all of it. The spring stretches from a fixed
        // base instead of sliding as a whole.
        const float y = 0.82f - 0.1f * static_cast<float>(i) + bounce * static_cast<float>(i) * 0.3f;
        p.StrokeLine(f(0.3f, y), f(0.7f, y - 0.05f), f.W(0.06f), Shade(body, 0.8f));
    }
    p.FillPolygon(std::array<Point, 7>{f(0.5f, 0.06f + bounce), f(0.8f, 0.36f + bounce),
                                       f(0.6f, 0.36f + bounce), f(0.6f, 0.48f + bounce),
                                       f(0.4f, 0.48f + bounce), f(0.4f, 0.36f + bounce),
                                       f(0.2f, 0.36f + bounce)},
                  accent);
}

void BillShape(Painter& p, Point c, float w, float h, float angle, Rgba body) {
    // Rotation applies before the move, so the bill turns about its own centre and the shapes
    // below can be given around (0, 0). The pop at the end must match this push, or later shapes
    // would be turned too.
    p.PushTransform(Affine::Translate(c.x, c.y) * Affine::Rotate(angle));
    p.FillRect({-w / 2, -h / 2, w, h}, Shade(body, 0.7f), h * 0.12f);
    // Inset by a tenth of the height on every side, which leaves the darker rectangle showing as a
    // border.
    p.FillRect({-w / 2 + h * 0.1f, -h / 2 + h * 0.1f, w - h * 0.2f, h * 0.8f}, body, h * 0.1f);
    p.FillEllipse({0, 0}, h * 0.28f, h * 0.24f, Mix(body, Rgba{1, 1, 1, body.a}, 0.5f));
    p.PopTransform();
}

void MoneyRain(Painter& p, const Frame& f, Rgba body, double time) {
    const Rgba cloud = Hex(0xdfe6e9, body.a);
    for (auto [fx, fy, fr] :
         {std::array<float, 3>{0.3f, 0.34f, 0.17f}, {0.5f, 0.26f, 0.22f}, {0.7f, 0.34f, 0.16f}})
        p.FillCircle(f(fx, fy), f.W(fr), cloud);
    // Same colour as the three puffs, so that they merge into one cloud with a flat base.
    p.FillRect({f(0.14f, 0.34f).x, f(0.14f, 0.34f).y, f.W(0.72f), f.H(0.16f)}, cloud, f.H(0.08f));
    for (int i = 0; i < 3; ++i) {
        // The fraction climbs from 0 to 1 and starts again, a third of a cycle apart for each
        // bill, so they do not fall together. At time 0 the fractions are 0, 0.33 and 0.66, which
        // puts the bills at heights 0.58, 0.679 and 0.778.
        const float fall = static_cast<float>(std::fmod(time * 0.8 + i * 0.33, 1.0));
        BillShape(p, f(0.28f + 0.22f * static_cast<float>(i), 0.58f + 0.3f * fall), f.W(0.2f), f.W(0.11f),
                  0.5f * static_cast<float>(i - 1), body);
    }
}

void BillsGun(Painter& p, const Frame& f, Rgba body, Rgba accent) {
    BillShape(p, f(0.72f, 0.22f), f.W(0.28f), f.W(0.15f), -0.3f, accent);
    p.FillRect({f(0.1f, 0.34f).x, f(0.1f, 0.34f).y, f.W(0.66f), f.H(0.22f)}, body, f.H(0.06f));
    p.FillRect({f(0.7f, 0.38f).x, f(0.7f, 0.38f).y, f.W(0.16f), f.H(0.1f)}, Shade(body, 0.7f), f.H(0.03f));
    p.FillPolygon(std::array<Point, 4>{f(0.2f, 0.54f), f(0.4f, 0.54f), f(0.34f, 0.9f), f(0.14f, 0.9f)},
                  Shade(body, 0.8f));
    // Reaches down to 0.36, just past the top of the barrel at 0.34, so that the two touch.
    p.FillRect({f(0.3f, 0.2f).x, f(0.3f, 0.2f).y, f.W(0.22f), f.H(0.16f)}, accent, f.H(0.03f));
}

void GoldenBills(Painter& p, const Frame& f, Rgba body) {
    // The darker bill goes first, as the one behind; the count is written last, over the front
    // bill.
    BillShape(p, f(0.42f, 0.44f), f.W(0.7f), f.W(0.38f), -0.2f, Shade(body, 0.85f));
    BillShape(p, f(0.56f, 0.56f), f.W(0.7f), f.W(0.38f), 0.1f, body);
    CentredText(p, "x3", f(0.56f, 0.58f), f.W(0.28f), Hex(0x7a4b00, body.a));
}

// A neon sign: a dark board with a glowing tube round its edge and a dollar in the middle.
void NeonDollar(Painter& p, const Rect& box, Rgba neon, double time) {
    // Either 1 or 0.85, never between: the light dips only while the sine is above 0.92, about an
    // eighth of each cycle.
    const float flicker = 0.85f + 0.15f * static_cast<float>(std::sin(time * 9) > 0.92 ? 0 : 1);
    const float rad = std::min(box.w, box.h) * 0.18f;
    p.FillRect(box, Hex(0x14102a, 0.92f * neon.a), rad);
    // Taken from the shorter side, so the gap round the tube is the same on all four sides of a
    // wide sign.
    const float inset = std::min(box.w, box.h) * 0.1f;
    const Rect tube{box.x + inset, box.y + inset, box.w - 2 * inset, box.h - 2 * inset};
    const std::array<Point, 4> edge{Point{tube.x, tube.y},
                                    {tube.Right(), tube.y},
                                    {tube.Right(), tube.Bottom()},
                                    {tube.x, tube.Bottom()}};
    // A wide faint stroke makes the halo, and the narrow, paler one after it the tube itself.
    // Every alpha is multiplied by the neon's own, so the sign fades with its tint.
    p.StrokePolyline(edge, inset * 0.9f, neon.WithAlpha(0.25f * neon.a * flicker), true);
    p.StrokePolyline(edge, inset * 0.35f, Mix(neon, Rgba{1, 1, 1, neon.a}, 0.5f).WithAlpha(neon.a * flicker),
                     true);
    const Point c = box.Centre();
    Glow(p, c, box.h * 0.45f, neon.WithAlpha(0.35f * neon.a * flicker), 4);
    CentredText(p, "$ $ $", c, box.h * 0.5f,
                Mix(neon, Rgba{1, 1, 1, neon.a}, 0.35f).WithAlpha(neon.a * flicker));
}

} // namespace

bool DrawItemSprite(Painter& p, std::string_view name, const Rect& box, Rgba tint, double time) {
    if (name == "NeonDollar") {
        // A white tint means the sign's own pink, at the tint's alpha; another tint replaces the
        // colour outright.
        NeonDollar(p, box, IsWhite(tint) ? Hex(0xff4ecd, tint.a) : tint, time);
        return true;
    }
    const float side = std::min(box.w, box.h);
    // The largest square that fits, centred: a box of 200 x 100 gives a side of 100, moved 50 to
    // the right. Icons therefore keep their proportions in a box of any shape.
    const Frame f{{box.x + (box.w - side) / 2, box.y + (box.h - side) / 2, side, side}};
    if (name == "Ruby") {
        Ruby(p, f, Tinted(Hex(0xe84393), tint));
    } else if (name == "Influence") {
        // Accent colours take only the tint's alpha here and below, so a tint recolours the body
        // and leaves the accents' hue alone.
        Influence(p, f, Tinted(Hex(0x6c5ce7), tint), Hex(0xf1c40f, tint.a));
    } else if (name == "Cross") {
        Cross(p, f, Tinted(Hex(0xffffff), tint));
    } else if (name == "Hand") {
        Hand(p, f, Tinted(Hex(0xffffff), tint));
    } else if (name == "HandDown") {
        // The same hand upside down, pointing at what is below it.
        const Point c = f.r.Centre();
        // Read from right to left: the centre moves to the origin, y is flipped, and the centre
        // moves back. A point 10 above the centre lands 10 below it, and x is unchanged.
        p.PushTransform(Affine::Translate(c.x, c.y) * Affine::Scale(1, -1) * Affine::Translate(-c.x, -c.y));
        Hand(p, f, Tinted(Hex(0xffffff), tint));
        p.PopTransform();
    } else if (name == "ItemUndershirt") {
        Tee(p, f, Tinted(Hex(0xffffff), tint), Hex(0x74b9ff, tint.a));
    } else if (name == "ItemPants") {
        Pants(p, f, Tinted(Hex(0x2d5f9a), tint));
    } else if (name == "ItemOutwear") {
        Jacket(p, f, Tinted(Hex(0x8e44ad), tint), Hex(0xe74c3c, tint.a));
    } else if (name == "ItemHeadwear") {
        Hat(p, f, Tinted(Hex(0x2d3436), tint), Hex(0xe17055, tint.a));
    } else if (name == "ItemShoes") {
        Shoe(p, f, Tinted(Hex(0xe84393), tint), Hex(0xffffff, tint.a));
    } else if (name == "ItemAccessories") {
        Chain(p, f, Tinted(Hex(0xf1c40f), tint));
    } else if (name == "ItemScepter") {
        Sceptre(p, f, Tinted(Hex(0xf1c40f), tint), Hex(0xffffff, tint.a));
    } else if (name == "ItemJump") {
        Spring(p, f, Tinted(Hex(0xb2bec3), tint), Hex(0x2ecc71, tint.a), time);
    } else if (name == "ItemMoneyRain") {
        MoneyRain(p, f, Tinted(Hex(0x27ae60), tint), time);
    } else if (name == "ItemBillsGun") {
        BillsGun(p, f, Tinted(Hex(0x636e72), tint), Hex(0x27ae60, tint.a));
    } else if (name == "ItemGoldenBills") {
        GoldenBills(p, f, Tinted(Hex(0xf5c518), tint));
    } else {
        // These get the full box and the untouched tint, not the square. The panel sprites are
        // asked only when the shop sprites return false, and false from both tells the caller that
        // the name is unknown.
        return DrawShopSprite(p, name, box, tint, time) || DrawPanelSprite(p, name, box, tint, time);
    }
    return true;
}

} // namespace render::art
