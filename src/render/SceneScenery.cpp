#include "engine/MeshRenderer.h"
#include "engine/Names.h"
#include "render/SceneArt.h"
#include "render/SceneView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace render::world {

namespace {

using art::Mix;
using art::Shade;

constexpr float kPi = 3.14159265358979f;

// Colours fade into the horizon with distance.
Rgba Haze(Rgba c, const Sky& sky, float amount) {
    // Callers pass a colour that is already lit, so the horizon is lit too before mixing. The 0.85
    // ceiling keeps a trace of the object's own colour however large the amount.
    return Mix(c, Lit(sky.horizon, sky), std::clamp(amount, 0.0f, 0.85f));
}

// The two colours a location can be tinted with; DrawScenery fills them from the material.
struct Look {
    Rgba accent, ground;
};

// The ground from the horizon down, flat, in two tones that meet at depth z.
void Ground(Painter& p, const View& v, Rgba near, Rgba far, const Sky& sky) {
    // The gradient starts with the far tone at the horizon and ends with the near tone at the
    // visible bottom. It spans the visible width, which may exceed the reference screen, and its
    // height stays at least 1 even when the horizon lies below the view.
    const float hy = sky.horizonY;
    const Rect& seen = v.visible;
    p.FillRectGradient({seen.x, hy, seen.w, std::max(1.0f, seen.Bottom() - hy)}, GradientAxis::Vertical, far,
                       near);
}

// A row of building fronts at depth z: widths and heights drawn from the seed.
void Buildings(Painter& p, const View& v, const Sky& sky, float z, float x0, float x1, float minH, float maxH,
               std::span<const unsigned> palette, float seed, float haze, bool windows, double time,
               Pass pass) {
    float x = x0;
    int i = 0;
    while (x < x1) {
        const float h1 = Hash(seed + static_cast<float>(i) * 1.31f);
        const float w = 2.4f + 1.8f * Hash(seed + static_cast<float>(i) * 2.17f + 4);
        const float h = minH + (maxH - minH) * h1;
        const Rgba base =
            Haze(Lit(Hex(palette[static_cast<std::size_t>(i) % palette.size()]), sky), sky, haze);
        if (pass == Pass::Still) {
            Wall(p, v, x, x + w - 0.15f, 0, h, z, base);
            Wall(p, v, x - 0.1f, x + w - 0.05f, h, h + 0.25f, z - 0.05f, Shade(base, 0.8f));
        }
        if (windows && pass == Pass::Still) {
            const float ww = 0.5f, wh = 0.7f;
            for (float wy = 1.2f; wy + wh < h - 0.4f; wy += 1.3f) {
                for (float wx = x + 0.45f; wx + ww < x + w - 0.5f; wx += 0.95f) {
                    Rgba glass;
                    if (sky.night) {
                        const bool lit = Hash(wx * 3.7f + wy * 1.9f + seed) > 0.35f;
                        glass = lit ? Hex(0xffe08a) : Shade(base, 0.6f);
                    } else {
                        glass = Mix(Lit(Hex(0xbfe3ff), sky), base, 0.25f);
                    }
                    Wall(p, v, wx, wx + ww, wy, wy + wh, z - 0.02f, Haze(glass, sky, haze * 0.8f));
                }
            }
        }
        if (h1 > 0.7f) {
            // An antenna with a red light.
            const float ax = x + w * 0.5f;
            if (pass == Pass::Still)
                Wall(p, v, ax - 0.04f, ax + 0.04f, h, h + 1.4f, z, Shade(base, 0.7f));
            Point c;
            float ppu;
            if (pass == Pass::Live && v.Project({ax, h + 1.4f, z}, c, ppu) &&
                (sky.steadyLights || static_cast<int>(time * 1.5 + i) % 2 == 0))
                art::Glow(p, c, ppu * 0.3f, Hex(0xff3b3b, 0.8f), 3);
        }
        x += w;
        ++i;
    }
}

void Lamp(Painter& p, const View& v, float x, float z, const Sky& sky, Rgba light) {
    const Rgba pole = Lit(Hex(0x2f3640), sky);
    Wall(p, v, x - 0.06f, x + 0.06f, 0, 3.6f, z, pole);
    // The arm reaches towards the middle of the scene: a lamp at x = -4.8 has its head at -4.1,
    // one at 4.8 has it at 4.1. The min and max below hand Wall the left edge first on either
    // side.
    const float dir = x < 0 ? 1.0f : -1.0f;
    Wall(p, v, std::min(x, x + dir * 0.7f), std::max(x, x + dir * 0.7f), 3.5f, 3.6f, z, pole);
    Point c;
    float ppu;
    if (v.Project({x + dir * 0.7f, 3.45f, z}, c, ppu)) {
        // At night the head shows the given light colour directly, without the sky's tint, and
        // gets a glow; by day it is a plain lit grey.
        p.FillEllipse(c, ppu * 0.2f, ppu * 0.08f, sky.night ? light : Lit(Hex(0xdfe6e9), sky));
        if (sky.night)
            art::Glow(p, c, ppu * 1.1f, light.WithAlpha(0.45f), 5);
    }
}

void Street(Painter& p, const View& v, const Look& look, const Sky& sky, double time, Pass pass) {
    static constexpr unsigned kFar[] = {0x8395a7, 0x9aa8b8, 0x7f8fa6};
    static constexpr unsigned kNear[] = {0xc0504d, 0x48a9a6, 0xf4d58d, 0x8e7dbe, 0xe07a5f, 0x3d5a80};
    // Here the antenna lights are what moves. The two calls repeat the arguments of the Still pass
    // exactly, so the same buildings come out and the lights sit on the masts already painted.
    if (pass == Pass::Live) {
        Buildings(p, v, sky, 34, -26, 26, 8, 18, kFar, 11, 0.45f, false, time, pass);
        Buildings(p, v, sky, 18, -15, 15, 5, 11, kNear, 3, 0.12f, true, time, pass);
        return;
    }
    Ground(p, v, Lit(Shade(look.ground, 0.85f), sky), Lit(Mix(look.ground, sky.horizon, 0.2f), sky), sky);
    Buildings(p, v, sky, 34, -26, 26, 8, 18, kFar, 11, 0.45f, false, time, pass);
    Buildings(p, v, sky, 18, -15, 15, 5, 11, kNear, 3, 0.12f, true, time, pass);
    // Pavements and the road.
    const Rgba kerb = Lit(Hex(0xb2bec3), sky);
    // Floor takes the x range, the z range and then the height. Pavements and road meet at x =
    // -4.2 and 4.2, and the darker strips painted after them cover the pavement side of each seam.
    Floor(p, v, -14, -4.2f, -9, 18, 0, kerb);
    Floor(p, v, 4.2f, 14, -9, 18, 0, kerb);
    Floor(p, v, -4.2f, 4.2f, -9, 18, 0, Lit(look.ground, sky));
    Floor(p, v, -4.35f, -4.2f, -9, 18, 0.001f, Lit(Hex(0x636e72), sky));
    Floor(p, v, 4.2f, 4.35f, -9, 18, 0.001f, Lit(Hex(0x636e72), sky));
    // Dashes 1.5 long with gaps of the same length: they start at z = 2.5, 5.5, 8.5, 11.5 and
    // 14.5, and the last ends at 16, short of the buildings at 18.
    for (float z = 2.5f; z < 17; z += 3)
        Floor(p, v, -0.12f, 0.12f, z, z + 1.5f, 0.002f, Lit(Hex(0xf5f6fa), sky));
    // A zebra crossing in front of the crowd.
    for (float x = -4; x < 4; x += 0.8f)
        Floor(p, v, x + 0.1f, x + 0.5f, -6.2f, -4.6f, 0.002f, Lit(Hex(0xf5f6fa, 0.9f), sky));
    // Shop awnings in the location's colour.
    for (float x = -13; x < 13; x += 3.3f) {
        const Rgba awning = Lit(look.accent, sky);
        // The awnings hang at 17.8, just in front of the near row of buildings at 18, and their
        // pale stripes at 17.75, just in front of the cloth. The stripes are 0.3 wide every 0.6,
        // so four fit on each awning.
        Wall(p, v, x + 0.3f, x + 2.6f, 2.2f, 2.7f, 17.8f, awning);
        for (float s = x + 0.3f; s < x + 2.6f; s += 0.6f)
            Wall(p, v, s, s + 0.3f, 2.2f, 2.7f, 17.75f, Mix(awning, Rgba{1, 1, 1}, 0.6f));
    }
    Lamp(p, v, -4.8f, 3, sky, Hex(0xffe8a3));
    Lamp(p, v, 4.8f, 3, sky, Hex(0xffe8a3));
    Lamp(p, v, -4.8f, 12, sky, Hex(0xffe8a3));
    Lamp(p, v, 4.8f, 12, sky, Hex(0xffe8a3));
}

void Club(Painter& p, const View& v, const Look& look, const Sky& sky, double time, Pass pass) {
    // Indoors: a back wall, a truss of lights, a glowing dance floor.
    const Rgba wall = Lit(Shade(look.ground, 0.9f), sky);
    const float z = 12;
    const bool still = pass == Pass::Still, live = pass == Pass::Live;
    if (still) {
        Wall(p, v, -30, 30, -1, 30, z, Shade(wall, 0.8f));
        Ground(p, v, Shade(look.ground, 0.55f), Shade(look.ground, 0.8f), sky);
    }
    // Neon stripes on the wall.
    static constexpr unsigned kNeon[] = {0x48dbfb, 0xff9ff3, 0xfeca57};
    for (int i = 0; i < 3; ++i) {
        const float y = 2.5f + static_cast<float>(i) * 2.2f;
        const Rgba n = i == 0 ? look.accent : Hex(kNeon[i]);
        const float pulse =
            sky.steadyLights ? 1.0f : 0.6f + 0.4f * static_cast<float>(std::sin(time * 3 + i * 2));
        if (live)
            Wall(p, v, -20, 20, y - 0.25f, y + 0.25f, z - 0.05f, n.WithAlpha(0.18f * pulse));
        else
            Wall(p, v, -20, 20, y - 0.07f, y + 0.07f, z - 0.06f, Mix(n, Rgba{1, 1, 1}, 0.3f).WithAlpha(0.9f));
    }
    // Floor tiles lighting up in turn.
    for (int ix = -6; ix < 6; ++ix)
        for (int iz = -3; iz < 6; ++iz) {
            const float x0 = static_cast<float>(ix) * 1.4f, z0 = static_cast<float>(iz) * 1.4f;
            // Every tile is still in its plain colour; the ones lit in turn are laid over it.
            // A calm frame keeps one pattern lit.
            const int k = (ix * 7 + iz * 3 + (sky.steadyLights ? 0 : static_cast<int>(time * 3))) % 5;
            if (live && k != 0)
                continue;
            const Rgba tile = live ? Mix(Shade(look.ground, 0.8f),
                                         Hex(kNeon[static_cast<std::size_t>(std::abs(ix + iz)) % 3]), 0.45f)
                                   : Shade(look.ground, 0.75f + 0.1f * static_cast<float>((ix + iz) & 1));
            Floor(p, v, x0 + 0.04f, x0 + 1.36f, z0 + 0.04f, z0 + 1.36f, 0, tile);
        }
    // Speaker stacks.
    for (float sx : {-3.9f, 3.9f}) {
        const Rgba box = Hex(0x1e1e2a);
        if (still)
            Wall(p, v, sx - 0.8f, sx + 0.8f, 0, 2.8f, 3, box);
        for (float cy : {0.7f, 1.6f, 2.3f}) {
            if (still)
                continue;
            Point c;
            float ppu;
            if (v.Project({sx, cy, 2.98f}, c, ppu)) {
                const float beat = sky.steadyLights
                                       ? 1.0f
                                       : 1 + 0.06f * static_cast<float>(std::max(0.0, std::sin(time * 12)));
                p.FillCircle(c, ppu * (cy > 2 ? 0.22f : 0.5f) * beat, Hex(0x2d3436));
                p.FillCircle(c, ppu * (cy > 2 ? 0.1f : 0.22f) * beat, Hex(0x636e72));
            }
        }
    }
    if (still) {
        // The truss, and the cable the ball hangs from.
        const Point l = v.P({-12, 6.6f, 6}), r = v.P({12, 6.6f, 6});
        p.StrokeLine(l, r, 16, Hex(0x2d3436));
        const Point ball = v.P({0, 4.3f, 6});
        p.StrokeLine({ball.x, v.visible.y}, ball, 3, Hex(0x636e72));
        return;
    }
    // Sweeping coloured beams from the ceiling.
    for (int i = 0; i < 4; ++i) {
        const float sx = (static_cast<float>(i) - 1.5f) * 3.2f;
        const Point top = v.P({sx, 6.5f, 6});
        const float a = static_cast<float>(std::sin(time * 0.9 + i * 1.3)) * 0.5f;
        const Point end = v.P({sx + std::sin(a) * 8, 0, 2});
        const Rgba c = i % 2 ? look.accent : Hex(kNeon[static_cast<std::size_t>(i) % 3]);
        p.FillPolygon(std::array<Point, 3>{top, {end.x - 90, end.y}, {end.x + 90, end.y}},
                      c.WithAlpha(0.12f));
    }
    // The disco ball.
    Point ball;
    float ppu;
    if (v.Project({0, 4.3f, 6}, ball, ppu)) {
        art::Glow(p, ball, ppu * 1.6f, Hex(0xffffff, 0.35f), 5);
        p.FillCircle(ball, ppu * 0.55f, Hex(0xb2bec3));
        for (int i = 0; i < 18; ++i) {
            const float a = static_cast<float>(i) * 0.9f + static_cast<float>(time);
            const float r = ppu * 0.4f * Hash(static_cast<float>(i) + 0.3f);
            const bool shine = (i + (sky.steadyLights ? 0 : static_cast<int>(time * 6))) % 4 == 0;
            p.FillRect({ball.x + std::cos(a) * r - ppu * 0.06f, ball.y + std::sin(a) * r - ppu * 0.06f,
                        ppu * 0.12f, ppu * 0.12f},
                       shine ? Hex(0xffffff) : Hex(0x74b9ff), 0);
        }
    }
}

void Palm(Painter& p, const View& v, Vector3 at, float height, Rgba leaf, const Sky& sky, double time,
          Pass pass) {
    // When Billboard succeeds it leaves a transform pushed, which each later exit has to pop. On
    // failure there is nothing to pop. Inside it the origin is the foot of the palm, units are
    // world units and y points down, hence the negative heights.
    if (!Billboard(p, v, at))
        return;
    const Rgba trunk = Lit(Hex(0x8d6e63), sky);
    // Palms lean towards the middle. The offset grows with the square of the height, so the trunk
    // curves: at x = -4.6 and height 5.2 the top is 1.82 to the right, but halfway up it is only
    // 0.455.
    const float lean = at.x < 0 ? 0.35f : -0.35f;
    std::vector<Point> stem;
    for (int i = 0; i <= 8; ++i) {
        const float t = static_cast<float>(i) / 8;
        stem.push_back({lean * height * t * t, -height * t});
    }
    // The trunk is still and the crown is live. The stem is worked out in both passes because the
    // crown hangs from its last point.
    if (pass == Pass::Still) {
        for (std::size_t i = 0; i + 1 < stem.size(); ++i)
            art::Limb(p, stem[i], stem[i + 1], 0.32f - 0.02f * static_cast<float>(i),
                      i % 2 ? trunk : Shade(trunk, 0.85f));
        p.PopTransform();
        return;
    }
    // The crown sways.
    const Point crown = stem.back();
    // The palm's own x shifts the phase, so neighbouring palms do not sway together.
    const float sway = 0.08f * static_cast<float>(std::sin(time * 1.3 + at.x));
    for (int i = 0; i < 7; ++i) {
        const float a = -kPi / 2 + (static_cast<float>(i) - 3) * 0.5f + sway;
        const float len = 1.7f + 0.3f * Hash(static_cast<float>(i) + at.x);
        // The fan covers 1.5 radians either side of straight up. Flattening the rise to 0.55 and
        // adding 0.35 of the length downwards makes the leaves droop: for length 1.7 without sway,
        // the middle tip ends 0.34 above the crown and the outermost about 0.53 below it.
        const Point tip{crown.x + std::cos(a) * len, crown.y + std::sin(a) * len * 0.55f + len * 0.35f};
        const Point mid{crown.x + std::cos(a) * len * 0.5f, crown.y + std::sin(a) * len * 0.5f - 0.15f};
        // A vector across the leaf, 0.12 of the crown-to-tip distance; added and subtracted at the
        // midpoint, it gives the leaf its two sides.
        const Point n{-(tip.y - crown.y) * 0.12f, (tip.x - crown.x) * 0.12f};
        p.FillPolygon(
            std::array<Point, 5>{crown, {mid.x + n.x, mid.y + n.y}, tip, {mid.x - n.x, mid.y - n.y}, crown},
            Lit(i % 2 ? leaf : Shade(leaf, 0.8f), sky));
    }
    for (float dx : {-0.12f, 0.14f})
        p.FillCircle({crown.x + dx, crown.y + 0.12f}, 0.14f, Lit(Hex(0x6d4c41), sky));
    p.PopTransform();
}

void Waves(Painter& p, const View& v, const Sky& sky, float z0, float z1, float x0, float x1, double time,
           Rgba colour, Pass pass) {
    if (pass == Pass::Still)
        return;
    // Rows are spaced by a factor, not a step, so the gaps widen with distance as perspective
    // narrows them. From 12 to 80 that makes eight rows. z0 has to be above 0, or z would never
    // grow past z1.
    for (float z = z0; z < z1; z *= 1.28f) {
        std::vector<Point> line;
        const float shift = static_cast<float>(std::fmod(time * 0.6, 2.0));
        for (float x = x0; x <= x1; x += 1.0f)
            line.push_back(v.P({x, 0.01f, z + 0.25f * std::sin((x + shift) * 1.4f + z)}));
        Point c;
        float ppu;
        // The projection of the row's centre supplies the scale for the line width, kept between 1
        // and 6 pixels. A row that cannot be projected is skipped.
        if (!v.Project({0, 0, z}, c, ppu))
            continue;
        p.StrokePolyline(line, std::clamp(ppu * 0.06f, 1.0f, 6.0f), Lit(colour, sky).WithAlpha(0.55f));
    }
}

void Beach(Painter& p, const View& v, const Look& look, const Sky& sky, double time, Pass pass) {
    if (pass == Pass::Live) {
        Waves(p, v, sky, 12, 80, -40, 40, time, Hex(0xffffff), pass);
        // The palms appear in both passes with the same place, height and colour: here the crowns,
        // and in the Still pass the trunks they have to sit on.
        Palm(p, v, {-4.6f, 0, 6}, 5.2f, look.accent, sky, time, pass);
        Palm(p, v, {5.2f, 0, 9}, 5.8f, look.accent, sky, time, pass);
        Palm(p, v, {-8.5f, 0, 15}, 6.2f, look.accent, sky, time, pass);
        return;
    }
    Ground(p, v, Lit(look.ground, sky), Lit(Mix(look.ground, sky.horizon, 0.3f), sky), sky);
    // The sun setting into the sea, or nothing at night (the moon is up).
    if (!sky.night) {
        // The sun is placed in reference pixels, not in the world. With its centre 70 above the
        // horizon and a radius of 95, its lowest 25 pixels dip under the horizon line, where the
        // sea painted later goes over them.
        const Point sun{v.refW * 0.7f, sky.horizonY - 70};
        art::Glow(p, sun, 260, Hex(0xfff3b0, 0.5f));
        p.FillCircle(sun, 95, Hex(0xfff7d6));
    }
    const Rgba sea = Lit(Hex(0x0abde3), sky);
    // The strips run back from the sand: darkened sand from 8.5 to 10, a white edge from 10 to 11,
    // then the sea. A second layer from 60 outwards blends the water into the horizon colour.
    Floor(p, v, -400, 400, 11, 900, 0, sea);
    Floor(p, v, -400, 400, 60, 900, 0.001f, Mix(sea, Lit(sky.horizon, sky), 0.35f));
    Floor(p, v, -40, 40, 10, 11, 0.002f, Lit(Hex(0xffffff, 0.8f), sky));
    Floor(p, v, -40, 40, 8.5f, 10, 0.001f, Lit(Shade(look.ground, 0.82f), sky));
    // A sailing boat far out.
    if (Billboard(p, v, {-9, 0, 60})) {
        p.FillPolygon(std::array<Point, 4>{Point{-1.6f, -0.4f}, {1.6f, -0.4f}, {1.1f, 0}, {-1.1f, 0}},
                      Lit(Hex(0xffffff), sky));
        p.FillPolygon(std::array<Point, 3>{Point{0, -3.2f}, {1.3f, -0.6f}, {0, -0.6f}},
                      Lit(Hex(0xff7675), sky));
        p.FillPolygon(std::array<Point, 3>{Point{-0.1f, -2.6f}, {-0.1f, -0.6f}, {-1.1f, -0.6f}},
                      Lit(Hex(0xffeaa7), sky));
        p.PopTransform();
    }
    Palm(p, v, {-4.6f, 0, 6}, 5.2f, look.accent, sky, time, pass);
    Palm(p, v, {5.2f, 0, 9}, 5.8f, look.accent, sky, time, pass);
    Palm(p, v, {-8.5f, 0, 15}, 6.2f, look.accent, sky, time, pass);
    // A striped umbrella and a towel.
    if (Billboard(p, v, {3.6f, 0, 2.5f})) {
        p.StrokeLine({0, 0}, {0.1f, -2.1f}, 0.08f, Lit(Hex(0xdfe6e9), sky));
        std::vector<Point> dome;
        for (int i = 0; i <= 16; ++i) {
            // From pi to 2 pi the sine is negative, which is upwards with y down, so the points
            // trace the top half of an ellipse 1.2 by 0.7 around (0.1, -2.0).
            const float a = kPi + kPi * static_cast<float>(i) / 16;
            dome.push_back({0.1f + 1.2f * std::cos(a), -2.0f + 0.7f * std::sin(a)});
        }
        p.FillPolygon(dome, Lit(Hex(0xff6b6b), sky));
        for (int i = 0; i < 4; ++i) {
            // Each white panel is an eighth of the half circle wide and the next starts two
            // eighths on, so red shows between them. The first runs from 11.25 to 33.75 degrees
            // past the left rim.
            const float a0 = kPi + kPi * (static_cast<float>(i) * 2 + 0.5f) / 8, a1 = a0 + kPi / 8;
            p.FillPolygon(std::array<Point, 3>{Point{0.1f, -2.7f},
                                               {0.1f + 1.2f * std::cos(a0), -2.0f + 0.7f * std::sin(a0)},
                                               {0.1f + 1.2f * std::cos(a1), -2.0f + 0.7f * std::sin(a1)}},
                          Lit(Hex(0xffffff), sky));
        }
        p.PopTransform();
    }
    Floor(p, v, -5.4f, -3.9f, 1, 3.4f, 0.003f, Lit(Hex(0x54a0ff), sky));
    Floor(p, v, -5.4f, -3.9f, 1.6f, 2.0f, 0.004f, Lit(Hex(0xffffff), sky));
}

// Left, right, bottom, top and colour of each neon bar. The Still pass paints the bars and the
// Live pass the halos from this one table, so they line up.
constexpr std::tuple<float, float, float, float, unsigned> kCasinoNeon[] = {
    {-9.0f, 9.0f, 10.8f, 11.1f, 0xff4ecdu},
    {-9.0f, -8.7f, 0.0f, 11.0f, 0x00f5ffu},
    {8.7f, 9.0f, 0.0f, 11.0f, 0x00f5ffu}};

// What moves at the casino: the neon's glow, the marquee's bulbs and the card suits.
void CasinoLights(Painter& p, const View& v, const Look& look, const Sky& sky, double time) {
    const float z = 16;
    const float pulse = sky.steadyLights ? 1.0f : 0.7f + 0.3f * static_cast<float>(std::sin(time * 5));
    for (auto [x0, x1, y0, y1, c] : kCasinoNeon)
        Wall(p, v, x0 - 0.3f, x1 + 0.3f, y0 - 0.3f, y1 + 0.3f, z - 0.05f, Hex(c, 0.2f * pulse));
    const Rgba board = Lit(Shade(look.accent, 0.9f), sky);
    for (int i = 0; i < 22; ++i) {
        const float t = static_cast<float>(i) / 22;
        const bool on = sky.steadyLights || (i + static_cast<int>(time * 6)) % 3 != 0;
        for (float y : {2.7f, 4.9f}) {
            Point c;
            float ppu;
            if (v.Project({-5.4f + 10.8f * t, y, z - 0.25f}, c, ppu)) {
                if (on)
                    art::Glow(p, c, ppu * 0.3f, board.WithAlpha(0.6f), 3);
                p.FillCircle(c, ppu * 0.1f, on ? Hex(0xfff3b0) : Shade(board, 0.5f));
            }
        }
    }
    // Card suits in neon.
    for (int i = 0; i < 4; ++i) {
        const float x = -6.8f + static_cast<float>(i) * 4.53f;
        Point c;
        float ppu;
        if (!v.Project({x, 6.6f, z - 0.2f}, c, ppu))
            continue;
        const Rgba col = i % 2 ? Hex(0xff4ecd) : Hex(0x00f5ff);
        art::Glow(p, c, ppu * 1.1f, col.WithAlpha(0.35f * pulse), 4);
        if (i == 1)
            art::Star(p, c, ppu * 0.7f, Mix(col, Rgba{1, 1, 1}, 0.4f));
        else
            p.FillPolygon(std::array<Point, 4>{Point{c.x, c.y - ppu * 0.8f},
                                               {c.x + ppu * 0.55f, c.y},
                                               {c.x, c.y + ppu * 0.8f},
                                               {c.x - ppu * 0.55f, c.y}},
                          Mix(col, Rgba{1, 1, 1}, 0.4f));
    }
}

void Casino(Painter& p, const View& v, const Look& look, const Sky& sky, double time, Pass pass) {
    const float z = 16;
    const Rgba facade = Lit(Hex(0x3c1642), sky);
    if (pass == Pass::Live) {
        CasinoLights(p, v, look, sky, time);
        return;
    }
    // From here on it is the Still pass, painted from the back: towers at z + 4 first, then the
    // hall at z, which overlaps their inner edges by one unit.
    Ground(p, v, Lit(Shade(look.ground, 0.8f), sky), Lit(look.ground, sky), sky);
    // Towers either side and the main hall.
    Wall(p, v, -22, -8, 0, 16, z + 4, Shade(facade, 0.8f));
    Wall(p, v, 8, 22, 0, 18, z + 4, Shade(facade, 0.8f));
    for (float tx : {-15.0f, 15.0f})
        for (float wy = 1.5f; wy < 15; wy += 1.4f)
            Wall(p, v, tx - 5, tx + 5, wy, wy + 0.35f, z + 3.95f,
                 Hex(sky.night ? 0xffd60a : 0x9d4edd, 0.55f));
    Wall(p, v, -9, 9, 0, 11, z, facade);
    // Neon outline, pink and cyan (its glow pulses), and the marquee (its bulbs blink).
    for (auto [x0, x1, y0, y1, c] : kCasinoNeon)
        Wall(p, v, x0, x1, y0, y1, z - 0.06f, Mix(Hex(c), Rgba{1, 1, 1}, 0.35f));
    Wall(p, v, -5.5f, 5.5f, 2.6f, 5.0f, z - 0.2f, Hex(0x240046));
    Wall(p, v, -5.3f, 5.3f, 2.8f, 4.8f, z - 0.22f, Hex(0x5a189a));
    // The sign is painted after both boards so that it lies on top of them. The text size and
    // outline are in world units, since the pushed transform scales them with distance.
    if (Billboard(p, v, {0, 3.8f, z - 0.3f})) {
        TextStyle style;
        style.size = 1.7f;
        style.bold = true;
        style.align = TextAlign::Centre;
        style.baseline = TextBaseline::Middle;
        style.colour = Mix(look.accent, Rgba{1, 1, 1}, 0.25f);
        style.outline = TextOutline{0.12f, Hex(0xff006e)};
        p.DrawText("CASINO", {0, 0}, style);
        p.PopTransform();
    }
    // The doors, light pouring out, and the red carpet.
    Wall(p, v, -2.2f, 2.2f, 0, 2.3f, z - 0.1f, Hex(0xffd60a, 0.85f));
    Wall(p, v, -0.05f, 0.05f, 0, 2.3f, z - 0.12f, Hex(0xb08900));
    Floor(p, v, -2, 2, 1, z - 0.1f, 0.002f, Lit(Hex(0xc1121f), sky));
    Floor(p, v, -2.15f, -2, 1, z - 0.1f, 0.003f, Lit(look.accent, sky));
    Floor(p, v, 2, 2.15f, 1, z - 0.1f, 0.003f, Lit(look.accent, sky));
    // A diamond-patterned carpet in front of the stage.
    for (int ix = -6; ix < 6; ++ix)
        for (int iz = -6; iz < 1; ++iz) {
            const float cx = static_cast<float>(ix) * 1.2f + 0.6f, cz = static_cast<float>(iz) * 1.2f + 0.6f;
            const std::array<Point, 4> d{v.P({cx, 0.001f, cz - 0.5f}), v.P({cx + 0.5f, 0.001f, cz}),
                                         v.P({cx, 0.001f, cz + 0.5f}), v.P({cx - 0.5f, 0.001f, cz})};
            // Diamonds sit in cells of 1.2 and reach 0.5 from their centre, leaving 0.2 between
            // neighbours. An odd negative sum gives a remainder of -1, which still counts as true,
            // so the two tones alternate across zero.
            p.FillPolygon(d, Lit(Shade(look.ground, (ix + iz) % 2 ? 1.25f : 1.45f), sky));
        }
    for (float sx : {-3.4f, 3.4f}) {
        Lamp(p, v, sx, 8, sky, look.accent);
    }
}

// What moves at sea: the waves, the seagulls and the flag.
void YachtMotion(Painter& p, const View& v, const Look& look, const Sky& sky, double time) {
    Waves(p, v, sky, 8, 200, -60, 60, time, Hex(0xd6f5ff), Pass::Live);
    for (int i = 0; i < 3; ++i) {
        // The gulls live in reference pixels, at 0.2, 0.5 and 0.8 of the width, each drifting up
        // to 40 either way. The middle one flies 60 higher, and a positive flap lifts the wing
        // tips because y points down.
        const float gx = v.refW * (0.2f + 0.3f * static_cast<float>(i)) +
                         40 * static_cast<float>(std::sin(time * 0.5 + i));
        const float gy = sky.horizonY - 260 - 60 * static_cast<float>(i % 2);
        const float flap = 10 * static_cast<float>(std::sin(time * 6 + i));
        p.StrokePolyline(std::array<Point, 3>{Point{gx - 26, gy - flap}, {gx, gy}, {gx + 26, gy - flap}}, 5,
                         Lit(Hex(0xffffff), sky));
    }
    const float wave = static_cast<float>(std::sin(time * 3));
    // Two corners stay fixed at the right edge of the mast that Yacht paints at z = 12, and the
    // outer tip alone moves. If the mast is moved, these points have to follow.
    const std::array<Point, 3> flag{v.P({0.08f, 7.4f, 12}), v.P({1.8f, 7.1f + 0.15f * wave, 12}),
                                    v.P({0.08f, 6.6f, 12})};
    p.FillPolygon(flag, Lit(look.accent == Rgba{1, 1, 1} ? Hex(0xff3f34) : look.accent, sky));
}

void Yacht(Painter& p, const View& v, const Look& look, const Sky& sky, double time, Pass pass) {
    // For this location the ground colour is the colour of the sea.
    const Rgba sea = Lit(look.ground, sky);
    if (pass == Pass::Live) {
        YachtMotion(p, v, look, sky, time);
        return;
    }
    Ground(p, v, Shade(sea, 0.85f), Mix(sea, Lit(sky.horizon, sky), 0.3f), sky);
    // Islands on the horizon.
    for (int i = 0; i < 3; ++i) {
        // Three hills start at x = -60, -5 and 50, each 30 wide. Half a sine wave begins and ends
        // at height 0, so the closed polygon has a flat base at water level; the hash varies the
        // peak by island.
        const float x = -60 + static_cast<float>(i) * 55, zz = 160;
        std::vector<Point> hill;
        for (int k = 0; k <= 12; ++k) {
            const float t = static_cast<float>(k) / 12;
            hill.push_back(v.P({x + t * 30, std::sin(t * kPi) * (6 + 4 * Hash(static_cast<float>(i))), zz}));
        }
        p.FillPolygon(hill, Haze(Lit(Hex(0x2e8b57), sky), sky, 0.5f));
    }
    // The yacht: the cabin and mast behind the stage, the deck under it, the hull below.
    const Rgba white = Lit(Hex(0xf5f6fa), sky);
    const Rgba teak = Lit(Hex(0xc8a27a), sky);
    Floor(p, v, -7, 7, -6, 12, 0, teak);
    for (float x = -7; x < 7; x += 0.7f)
        Floor(p, v, x, x + 0.03f, -6, 12, 0.001f, Shade(teak, 0.8f));
    Wall(p, v, -4.2f, 4.2f, 0, 2.0f, 11, white);
    Wall(p, v, -4.4f, 4.4f, 1.95f, 2.15f, 10.9f, Lit(Hex(0x0652dd), sky));
    Wall(p, v, -2.8f, 2.8f, 2.15f, 3.4f, 12, Shade(white, 0.95f));
    // Six windows of width 1.0, starting at -3.8 and every 1.3 after that; the last ends at 3.7,
    // inside the cabin's edge at 4.2.
    for (float x = -3.8f; x < 3.6f; x += 1.3f)
        Wall(p, v, x, x + 1.0f, 0.8f, 1.6f, 10.95f, Lit(Hex(0x2d3436), sky));
    Wall(p, v, -2.4f, 2.4f, 2.5f, 3.1f, 11.95f, Lit(Hex(0x2d3436), sky));
    Wall(p, v, -0.08f, 0.08f, 3.4f, 7.5f, 12, Lit(Hex(0xb2bec3), sky));
}

// The wire of fairy lights over the terrace, on screen.
std::vector<Point> FairyWire(const View& v) {
    // Used by the Still pass for the wire and by the Live pass for the bulbs, so each bulb sits on
    // a point of the wire. The sag repeats every five points: the wire is at 6.2 for i = 0, 5, 10,
    // 15 and 20, and dips to about 5.63 between them.
    std::vector<Point> wire;
    for (int i = 0; i <= 20; ++i) {
        const float x = -9 + 0.9f * static_cast<float>(i);
        wire.push_back(v.P({x, 6.2f - 0.6f * std::sin(static_cast<float>(i % 5) / 5 * kPi), 5}));
    }
    return wire;
}

// What moves on the terrace: the pool's glints and the fairy lights.
void PenthouseLights(Painter& p, const View& v, const Look& look, const Sky& sky, double time) {
    for (int i = 0; i < 4; ++i) {
        const float zz = 1.8f + static_cast<float>(i) * 1.3f;
        const float shift = 0.4f * static_cast<float>(std::sin(time * 1.5 + i));
        Floor(p, v, 5 + shift, 6.2f + shift, zz, zz + 0.08f, 0.004f, Hex(0xffffff, 0.7f));
    }
    const std::vector<Point> wire = FairyWire(v);
    for (std::size_t i = 0; i < wire.size(); ++i) {
        const bool on = sky.steadyLights || (static_cast<int>(i) + static_cast<int>(time * 3)) % 4 != 0;
        const Rgba c = Mix(look.accent, Hex(0xfff3b0), 0.5f);
        if (on)
            art::Glow(p, wire[i], 24, c.WithAlpha(0.6f), 3);
        p.FillCircle(wire[i], 7, on ? c : Shade(c, 0.5f));
    }
}

void Penthouse(Painter& p, const View& v, const Look& look, const Sky& sky, double time, Pass pass) {
    // The city skyline far away, then the terrace.
    static constexpr unsigned kFar[] = {0x2c2c54, 0x40407a, 0x34495e};
    static constexpr unsigned kMid[] = {0x1e272e, 0x30336b, 0x2f3542};
    // Both skyline rows repeat the Still pass's arguments so that the antenna lights match their
    // masts.
    if (pass == Pass::Live) {
        Buildings(p, v, sky, 120, -80, 80, 18, 60, kFar, 21, 0.35f, true, time, pass);
        Buildings(p, v, sky, 70, -40, 40, 10, 34, kMid, 5, 0.2f, true, time, pass);
        PenthouseLights(p, v, look, sky, time);
        return;
    }
    Ground(p, v, Lit(look.ground, sky), Lit(Mix(look.ground, sky.horizon, 0.3f), sky), sky);
    Buildings(p, v, sky, 120, -80, 80, 18, 60, kFar, 21, 0.35f, true, time, pass);
    Buildings(p, v, sky, 70, -40, 40, 10, 34, kMid, 5, 0.2f, true, time, pass);
    const Rgba marble = Lit(Mix(look.ground, Hex(0xffffff), 0.16f), sky);
    Floor(p, v, -20, 20, -9, 9, 0, Lit(look.ground, sky));
    // Marble goes on the even cells, and the floor beneath shows through as the other colour. Rows
    // -5 to 4 of 1.8 each run from z = -9 to 9, exactly the depth of the terrace.
    for (int ix = -8; ix < 8; ++ix)
        for (int iz = -5; iz < 5; ++iz)
            if ((ix + iz) % 2 == 0)
                Floor(p, v, static_cast<float>(ix) * 1.8f, static_cast<float>(ix) * 1.8f + 1.8f,
                      static_cast<float>(iz) * 1.8f, static_cast<float>(iz) * 1.8f + 1.8f, 0.001f, marble);
    // A pool glinting at the side.
    Floor(p, v, 4.2f, 9, 1, 7, 0.002f, Lit(Hex(0xdff9fb), sky));
    // The water is inset by 0.2 on each side, so the paler area painted before it remains as a
    // rim.
    Floor(p, v, 4.4f, 8.8f, 1.2f, 6.8f, 0.003f, Lit(Hex(0x48dbfb), sky));
    // Lounge chairs in the location's colour.
    for (float cx : {-6.5f, -4.6f}) {
        const Rgba seat = Lit(look.accent, sky);
        Floor(p, v, cx - 0.5f, cx + 0.5f, 2, 4, 0.4f, seat);
        Wall(p, v, cx - 0.5f, cx + 0.5f, 0.4f, 1.3f, 4, Shade(seat, 0.85f));
        Wall(p, v, cx - 0.45f, cx + 0.45f, 0, 0.4f, 2, Lit(Hex(0x2d3436), sky));
    }
    // The glass balustrade at the edge.
    Wall(p, v, -20, 20, 0, 1.3f, 9, Hex(0xdff9fb, 0.22f));
    Wall(p, v, -20, 20, 1.25f, 1.35f, 9, Lit(Hex(0xdfe6e9), sky));
    for (float x = -20; x <= 20; x += 2.5f)
        Wall(p, v, x - 0.05f, x + 0.05f, 0, 1.3f, 9, Lit(Hex(0xb2bec3), sky));
    // Fairy lights strung overhead.
    p.StrokePolyline(FairyWire(v), 2, Lit(Hex(0x636e72), sky));
}

void Generic(Painter& p, const View& v, const Look& look, const Sky& sky, double time, Pass pass) {
    if (pass == Pass::Still)
        Ground(p, v, Lit(look.ground, sky), Lit(Mix(look.ground, sky.horizon, 0.3f), sky), sky);
    // Buildings takes its palette as 0xRRGGBB numbers, so the accent is packed into that form,
    // truncating: 0.5 becomes 127. The channels must lie in 0 to 1, as a larger value would spill
    // into the neighbouring channel.
    const unsigned accent = (static_cast<unsigned>(look.accent.r * 255) << 16) |
                            (static_cast<unsigned>(look.accent.g * 255) << 8) |
                            static_cast<unsigned>(look.accent.b * 255);
    const unsigned palette[] = {accent, 0x8395a7, 0xc8d6e5};
    Buildings(p, v, sky, 20, -15, 15, 4, 9, palette, 7, 0.15f, true, time, pass);
}

} // namespace

void DrawScenery(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time,
                 Pass pass) {
    // These defaults hold when there is no material; a material without a ground colour replaces
    // the accent alone and leaves the sky's ground.
    Look look{Hex(0xf7b731), sky.ground};
    if (auto m = r.sharedMaterial()) {
        look.accent = Rgba(m->color());
        if (m->HasProperty("_GroundColor"))
            look.ground = Rgba(m->GetColor("_GroundColor"));
    }
    using Draw = void (*)(Painter&, const View&, const Look&, const Sky&, double, Pass);
    // Built on the first call and kept. A new location needs a function with this signature and an
    // entry under its mesh name.
    static const std::unordered_map<int, Draw> kLocations = {
        {engine::NameId("SceneryStreet"), Street}, {engine::NameId("SceneryClub"), Club},
        {engine::NameId("SceneryBeach"), Beach},   {engine::NameId("SceneryCasino"), Casino},
        {engine::NameId("SceneryYacht"), Yacht},   {engine::NameId("SceneryPenthouse"), Penthouse},
    };
    static const int kEstate = engine::NameId("SceneryEstate");
    // Handled apart from the table because DrawEstate takes the renderer itself instead of a Look.
    if (r.mesh.id() == kEstate) {
        DrawEstate(p, v, r, sky, time, pass);
        return;
    }
    // A mesh name that is not in the table still gets a backdrop: Generic, a plain ground and one
    // row of buildings in the location's colours.
    const auto found = kLocations.find(r.mesh.id());
    (found == kLocations.end() ? Generic : found->second)(p, v, look, sky, time, pass);
}

} // namespace render::world
