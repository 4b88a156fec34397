#include "render/PanelArt.h"

#include "render/SceneArt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render::art {

namespace {

Frame Square(const Rect& box) {
    // The spare length is split evenly: a 200 x 100 box gives a square of side 100 that starts 50
    // to the right of the box's left edge.
    const float side = std::min(box.w, box.h);
    return Frame{{box.x + (box.w - side) / 2, box.y + (box.h - side) / 2, side, side}};
}

// Three leaning columns of coins, the middle one the tallest.
void CoinStack(Painter& p, const Frame& f, Rgba tint, double time) {
    const float coin = f.W(0.34f);
    const std::array<int, 3> heights{3, 5, 4};
    const std::array<float, 3> xs{0.2f, 0.5f, 0.8f};
    for (std::size_t column = 0; column < heights.size(); ++column) {
        for (int i = 0; i < heights[column]; ++i) {
            // Coins go from the bottom up, so each lies over the one below. The five of the middle
            // column have their centres from 0.86 up to 0.86 - 4 * 0.11 = 0.42.
            const Point c = f(xs[column], 0.86f - 0.11f * static_cast<float>(i));
            DrawSprite(p, "Coin", {c.x - coin / 2, c.y - coin / 2, coin, coin}, tint, time);
        }
    }
}

// A box with a ribbon and a bow, its lid a little wider than the box.
void Gift(Painter& p, const Frame& f, Rgba body, Rgba ribbon) {
    const Rgba dark = Shade(body, 0.75f);
    p.FillRect({f(0.12f, 0.42f).x, f(0.12f, 0.42f).y, f.W(0.76f), f.H(0.5f)}, dark, f.W(0.04f));
    p.FillRect({f(0.06f, 0.3f).x, f(0.06f, 0.3f).y, f.W(0.88f), f.H(0.16f)}, body, f.W(0.04f));
    // The ribbon runs from the lid's top at 0.3 to the box's bottom at 0.92, so it has to come
    // after both.
    p.FillRect({f(0.43f, 0.3f).x, f(0.43f, 0.3f).y, f.W(0.14f), f.H(0.62f)}, ribbon);
    p.FillEllipse(f(0.34f, 0.22f), f.W(0.16f), f.H(0.09f), ribbon);
    p.FillEllipse(f(0.66f, 0.22f), f.W(0.16f), f.H(0.09f), ribbon);
    p.FillCircle(f(0.5f, 0.26f), f.W(0.07f), Shade(ribbon, 0.8f));
}

// A double arrow up and down along the whole box: the path of a swipe.
void SwipeArrows(Painter& p, const Rect& box, Rgba body) {
    const float w = box.w, x = box.x, top = box.y, bottom = box.y + box.h;
    const float head = std::min(w * 0.9f, box.h * 0.25f);
    const float cx = x + w / 2;
    // The shaft starts 0.8 of a head inside each end, so 0.2 of a head is tucked under each
    // arrowhead and no gap shows. For a 40 x 200 box the head is 36 and the shaft 200 - 57.6 =
    // 142.4 long.
    p.FillRect({cx - w * 0.14f, top + head * 0.8f, w * 0.28f, box.h - 1.6f * head},
               body.WithAlpha(body.a * 0.7f));
    p.FillPolygon(
        std::array<Point, 3>{Point{cx, top}, {x + w * 0.95f, top + head}, {x + w * 0.05f, top + head}}, body);
    p.FillPolygon(std::array<Point, 3>{Point{cx, bottom},
                                       {x + w * 0.05f, bottom - head},
                                       {x + w * 0.95f, bottom - head}},
                  body);
}

// The round face the two settings buttons share.
void ButtonFace(Painter& p, const Frame& f, Rgba face) {
    // The darker disc sits 0.03 lower, so only a crescent of it shows below the face.
    p.FillCircle(f(0.5f, 0.53f), f.W(0.48f), Shade(face, 0.6f));
    p.FillCircle(f(0.5f, 0.5f), f.W(0.48f), face);
}

// A strike across the picture: that thing is switched off.
void Strike(Painter& p, const Frame& f, Rgba colour) {
    Limb(p, f(0.22f, 0.22f), f(0.78f, 0.78f), f.W(0.1f), colour);
}

// A loudspeaker; with sound on, two waves come out of it.
void Speaker(Painter& p, const Frame& f, Rgba body, bool on) {
    p.FillRect({f(0.2f, 0.4f).x, f(0.2f, 0.4f).y, f.W(0.14f), f.H(0.2f)}, body, f.W(0.02f));
    p.FillPolygon(std::array<Point, 4>{f(0.32f, 0.4f), f(0.54f, 0.24f), f(0.54f, 0.76f), f(0.32f, 0.6f)},
                  body);
    if (on) {
        for (float r : {0.12f, 0.22f}) {
            std::array<Point, 7> arc;
            for (std::size_t i = 0; i < arc.size(); ++i) {
                // Seven points from -0.9 to 0.9 radians, 0.3 apart; angle 0 points right, so the
                // waves open away from the cone.
                const float a = -0.9f + 1.8f * static_cast<float>(i) / static_cast<float>(arc.size() - 1);
                arc[i] = f(0.56f + r * std::cos(a), 0.5f + r * std::sin(a));
            }
            p.StrokePolyline(arc, f.W(0.06f), body);
        }
    }
}

// A phone; shaking, it has lines on both sides.
void Phone(Painter& p, const Frame& f, Rgba body, Rgba screen, bool on) {
    p.FillRect({f(0.34f, 0.2f).x, f(0.34f, 0.2f).y, f.W(0.32f), f.H(0.6f)}, body, f.W(0.06f));
    p.FillRect({f(0.38f, 0.27f).x, f(0.38f, 0.27f).y, f.W(0.24f), f.H(0.44f)}, screen, f.W(0.02f));
    if (on) {
        for (float side : {-1.0f, 1.0f}) {
            for (float d : {0.24f, 0.32f}) {
                const float x = 0.5f + side * d;
                p.StrokeLine(f(x, 0.38f), f(x, 0.62f), f.W(0.05f), body);
            }
        }
    }
}

// A cog: eight teeth round a wheel with a hole in the middle, the face showing through it.
void Gear(Painter& p, const Frame& f, Rgba body, Rgba hole) {
    const Point c = f(0.5f, 0.5f);
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kTeeth;
        const Point out{c.x + f.W(0.3f) * std::cos(a), c.y + f.W(0.3f) * std::sin(a)};
        Limb(p, c, out, f.W(0.11f), body);
    }
    p.FillCircle(c, f.W(0.24f), body);
    p.FillCircle(c, f.W(0.1f), hole);
}

} // namespace

bool DrawPanelSprite(Painter& p, std::string_view name, const Rect& box, Rgba tint, double time) {
    const Frame f = Square(box);
    const Rgba white = Tinted(Hex(0xffffff), tint);
    const Rgba on = Hex(0x27ae60, tint.a);
    const Rgba off = Hex(0x636e72, tint.a);
    const Rgba strike = Hex(0xff5e78, tint.a);
    if (name == "CoinStack") {
        CoinStack(p, f, tint, time);
    } else if (name == "Gift") {
        Gift(p, f, Tinted(Hex(0xe84393), tint), Hex(0xf1c40f, tint.a));
    } else if (name == "SwipeArrows") {
        SwipeArrows(p, box, white);
    } else if (name == "SoundOn" || name == "SoundOff") {
        const bool isOn = name == "SoundOn";
        ButtonFace(p, f, isOn ? on : off);
        Speaker(p, f, white, isOn);
        if (!isOn) {
            Strike(p, f, strike);
        }
    } else if (name == "SettingsGear") {
        const Rgba face = Hex(0x6c5ce7, tint.a);
        ButtonFace(p, f, face);
        Gear(p, f, white, face);
    } else if (name == "VibrationOn" || name == "VibrationOff") {
        const bool isOn = name == "VibrationOn";
        ButtonFace(p, f, isOn ? on : off);
        Phone(p, f, white, isOn ? on : off, isOn);
        if (!isOn) {
            Strike(p, f, strike);
        }
    } else {
        return false;
    }
    return true;
}

} // namespace render::art
