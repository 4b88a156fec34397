#include "engine/MeshRenderer.h"
#include "render/SceneArt.h"
#include "render/SceneView.h"

#include <array>
#include <cmath>
#include <string_view>

namespace render::world {

namespace {

using art::Mix;
using art::Shade;

// A property stands on its object's foot point and grows with its scale (the bounce it shows
// with), so every shape is given relative to the foot, in world units at scale 1.
struct Place {
    const View& v;
    Vector3 foot;
    float s;

    Vector3 At(float x, float y, float dz = 0) const {
        return {foot.x + s * x, foot.y + s * y, foot.z + s * dz};
    }
    Point P(float x, float y, float dz = 0) const { return v.P(At(x, y, dz)); }
    void Wall(Painter& p, float x0, float x1, float y0, float y1, float dz, Rgba c) const {
        world::Wall(p, v, foot.x + s * x0, foot.x + s * x1, foot.y + s * y0, foot.y + s * y1, foot.z + s * dz,
                    c);
    }
    void Floor(Painter& p, float x0, float x1, float z0, float z1, float y, Rgba c) const {
        world::Floor(p, v, foot.x + s * x0, foot.x + s * x1, foot.z + s * z0, foot.z + s * z1, foot.y + s * y,
                     c);
    }
    // Pixels per world unit at the foot, times the scale.
    float Unit() const {
        Point out;
        float ppu = 0;
        v.Project(foot, out, ppu);
        return ppu * s;
    }
};

struct Colours {
    Rgba main, accent;
};

Rgba Glass(const Sky& sky, Rgba wall) {
    return sky.night ? Hex(0xffe08a) : Mix(Lit(Hex(0xbfe3ff), sky), wall, 0.2f);
}

// A two-storey house with a gabled roof: the first home of the estate.
void SmallMansion(Painter& p, const Place& at, Colours c, const Sky& sky) {
    const Rgba wall = c.main, roof = c.accent, glass = Glass(sky, wall);
    at.Wall(p, -5, 5, 0, 4.2f, 0, wall);
    p.FillPolygon(
        std::array<Point, 3>{at.P(-5.6f, 4.2f, -0.05f), at.P(5.6f, 4.2f, -0.05f), at.P(0, 7, -0.05f)}, roof);
    at.Wall(p, 2.6f, 3.4f, 5, 7, 0.1f, Shade(wall, 0.7f)); // the chimney
    for (float wx : {-4.0f, -2.3f, 1.4f, 3.1f}) {
        at.Wall(p, wx, wx + 0.9f, 2.5f, 3.6f, -0.05f, glass);
        at.Wall(p, wx, wx + 0.9f, 0.7f, 1.8f, -0.05f, glass);
    }
    at.Wall(p, -0.6f, 0.6f, 0, 2.1f, -0.06f, Lit(Hex(0x5d4037), sky));
    at.Floor(p, -1.4f, 1.4f, -0.9f, -0.1f, 0.12f, Shade(wall, 0.85f));
}

// Blocks of white and dark glass with flat roofs, the upper one cantilevered over a terrace.
void ModernMansion(Painter& p, const Place& at, Colours c, const Sky& sky) {
    const Rgba wall = c.main, dark = c.accent;
    const Rgba glass = sky.night ? Hex(0xffd37a) : Mix(Lit(Hex(0x2f5f80), sky), Rgba{1, 1, 1}, 0.1f);
    const Rgba shine = Mix(glass, Rgba{1, 1, 1}, 0.35f);
    // The lower floor: a long block with a band of glass, a darker wing behind it.
    at.Wall(p, -7.5f, -2, 0, 3, 0.8f, Shade(wall, 0.8f));
    at.Wall(p, -2.5f, 7, 0, 3, 0, wall);
    at.Wall(p, -1.8f, 6.4f, 0.45f, 2.55f, -0.05f, glass);
    at.Wall(p, -6.9f, -2.6f, 0.6f, 2.4f, 0.75f, glass);
    // The upper floor reaches out over the terrace on the left.
    at.Wall(p, -6, 3.5f, 3, 5.8f, 0.3f, wall);
    at.Wall(p, -5.4f, 2.9f, 3.45f, 5.35f, 0.25f, glass);
    at.Wall(p, -6.2f, 3.7f, 5.8f, 6.15f, 0.25f, dark);
    at.Wall(p, -7.7f, 7.2f, 2.85f, 3.1f, -0.06f, dark);
    // Mullions and a light on the glass.
    for (float x = -1.8f; x < 6.4f; x += 1.64f) {
        at.Wall(p, x, x + 0.1f, 0.45f, 2.55f, -0.07f, dark);
    }
    for (float x = -5.4f; x < 2.9f; x += 2.07f) {
        at.Wall(p, x, x + 0.1f, 3.45f, 5.35f, 0.2f, dark);
    }
    p.FillPolygon(std::array<Point, 4>{at.P(-4.8f, 5.35f, 0.2f), at.P(-4.0f, 5.35f, 0.2f),
                                       at.P(-5.0f, 3.45f, 0.2f), at.P(-5.4f, 3.45f, 0.2f)},
                  shine.WithAlpha(0.5f));
    // The terrace's rail and the door.
    at.Wall(p, -7.5f, -2.5f, 0.9f, 1.0f, -0.4f, Mix(dark, Rgba{1, 1, 1}, 0.3f));
    at.Wall(p, 0.2f, 1.2f, 0, 2.2f, -0.08f, dark);
}

// A palace with wings, columns and a portico: the last word in mansions.
void LuxuryMansion(Painter& p, const Place& at, Colours c, const Sky& sky) {
    const Rgba wall = c.main, roof = c.accent, shade = Shade(wall, 0.82f), glass = Glass(sky, wall);
    at.Wall(p, -11, -5.5f, 0, 3.6f, 1, shade);
    at.Wall(p, 5.5f, 11, 0, 3.6f, 1, shade);
    at.Wall(p, -6, 6, 0, 5.4f, 0, wall);
    at.Wall(p, -6.3f, 6.3f, 5.4f, 5.9f, -0.05f, roof);
    at.Wall(p, -11.2f, -5.5f, 3.6f, 4.0f, 0.95f, roof);
    at.Wall(p, 5.5f, 11.2f, 3.6f, 4.0f, 0.95f, roof);
    p.FillPolygon(
        std::array<Point, 3>{at.P(-2.6f, 5.9f, -0.1f), at.P(2.6f, 5.9f, -0.1f), at.P(0, 7.3f, -0.1f)}, roof);
    for (float wy : {1.0f, 3.2f}) {
        for (float wx = -5.2f; wx < 5.3f; wx += 1.5f) {
            if (std::fabs(wx + 0.45f) < 1.6f && wy < 2) {
                continue; // the door is there
            }
            at.Wall(p, wx, wx + 0.9f, wy, wy + 1.3f, -0.05f, glass);
        }
    }
    for (float wx : {-10.0f, -8.2f, 6.6f, 8.4f}) {
        at.Wall(p, wx, wx + 1.0f, 1.2f, 2.5f, 0.95f, glass);
    }
    for (float cx : {-2.3f, -0.8f, 0.7f, 2.2f}) {
        at.Wall(p, cx - 0.17f, cx + 0.17f, 0.3f, 5.4f, -1.2f, Mix(wall, Rgba{1, 1, 1}, 0.4f));
    }
    at.Wall(p, -0.7f, 0.7f, 0.3f, 2.6f, -0.06f, Lit(Hex(0x5d4037), sky));
    for (int i = 0; i < 3; ++i) {
        const float step = static_cast<float>(i);
        at.Floor(p, -2.8f, 2.8f, -1.6f - 0.3f * step, -1.3f - 0.3f * step, 0.1f * (3 - step),
                 Shade(wall, 0.9f - 0.05f * step));
    }
}

// Water in a paved rim, its ripples drifting, a parasol and a diving board beside it.
void SwimmingPool(Painter& p, const Place& at, Colours c, const Sky& sky, double time) {
    at.Floor(p, -2.2f, 2.2f, -1.6f, 1.6f, 0.01f, c.accent);
    at.Floor(p, -1.9f, 1.9f, -1.35f, 1.35f, 0.02f, c.main);
    for (int i = 0; i < 3; ++i) {
        const float z = -1.0f + 0.8f * static_cast<float>(i) + 0.2f * static_cast<float>(std::sin(time + i));
        at.Floor(p, -1.6f, 1.6f, z, z + 0.06f, 0.03f, Mix(c.main, Rgba{1, 1, 1}, 0.45f).WithAlpha(0.7f));
    }
    // The water's edge seen from the lawn, a board reaching over it.
    at.Wall(p, -2.2f, 2.2f, 0, 0.25f, -1.6f, c.accent);
    at.Wall(p, -1.9f, 1.9f, 0.05f, 0.2f, -1.62f, Mix(c.main, Rgba{1, 1, 1}, 0.25f));
    at.Wall(p, -2.0f, -0.6f, 0.45f, 0.55f, -0.6f, Lit(Hex(0x4fc3f7), sky));
    at.Wall(p, -2.0f, -1.85f, 0, 0.55f, -0.6f, Lit(Hex(0xb0bec5), sky));
    // The parasol.
    const Rgba stripe = Lit(Hex(0xff6b6b), sky);
    at.Wall(p, 2.45f, 2.55f, 0, 2.2f, 0.3f, Lit(Hex(0xeeeeee), sky));
    p.FillPolygon(
        std::array<Point, 3>{at.P(1.3f, 2.0f, 0.3f), at.P(3.7f, 2.0f, 0.3f), at.P(2.5f, 2.7f, 0.3f)}, stripe);
    p.FillPolygon(
        std::array<Point, 3>{at.P(2.1f, 2.0f, 0.29f), at.P(2.9f, 2.0f, 0.29f), at.P(2.5f, 2.7f, 0.29f)},
        Lit(Hex(0xfff5e1), sky));
}

void Wheel(Painter& p, Point centre, float radius, const Sky& sky) {
    p.FillCircle(centre, radius, Lit(Hex(0x1e1e1e), sky));
    p.FillCircle(centre, radius * 0.5f, Lit(Hex(0xc8d6e5), sky));
}

// A low sports car seen from the side, its paint shining.
void LuxuryCar(Painter& p, const Place& at, Colours c, const Sky& sky) {
    const Rgba body = c.main, trim = c.accent;
    const float u = at.Unit();
    p.FillEllipse(at.P(0, 0.02f), u * 2.1f, u * 0.25f, Rgba{0, 0, 0, 0.25f});
    const std::array<Point, 8> shell{at.P(-2, 0.3f),     at.P(2, 0.3f),     at.P(2.05f, 0.75f),
                                     at.P(1.2f, 0.9f),   at.P(0.5f, 1.35f), at.P(-0.9f, 1.35f),
                                     at.P(-1.6f, 0.95f), at.P(-2.05f, 0.8f)};
    p.FillPolygon(shell, body);
    const std::array<Point, 4> window{at.P(0.3f, 0.95f, -0.01f), at.P(0.45f, 1.27f, -0.01f),
                                      at.P(-0.8f, 1.27f, -0.01f), at.P(-1.3f, 0.95f, -0.01f)};
    p.FillPolygon(window, Mix(Lit(Hex(0x9fd3ff), sky), trim, 0.3f));
    at.Wall(p, -2, 2, 0.52f, 0.6f, -0.01f, Mix(body, Rgba{1, 1, 1}, 0.35f));
    at.Wall(p, 1.8f, 2.05f, 0.62f, 0.74f, -0.02f, Hex(0xfff3b0));
    Wheel(p, at.P(-1.25f, 0.33f, -0.02f), u * 0.36f, sky);
    Wheel(p, at.P(1.25f, 0.33f, -0.02f), u * 0.36f, sky);
}

// Two friends by the pool in summer dresses and sun hats.
void Girls(Painter& p, const Place& at, Colours c, const Sky& sky, double time) {
    const float u = at.Unit();
    const Rgba skin = LitNear(Hex(0xe0ac69), sky);
    const std::array<Rgba, 2> dresses{c.main, Mix(c.main, c.accent, 0.6f)};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -0.5f : 0.5f;
        const float sway = 0.05f * static_cast<float>(std::sin(time * 2.2 + i * 1.7));
        const Point hip = at.P(x + sway, 0.9f);
        p.FillPolygon(std::array<Point, 3>{at.P(x - 0.45f, 0.25f), at.P(x + 0.45f, 0.25f), at.P(x, 1.35f)},
                      dresses[static_cast<std::size_t>(i)]);
        art::Limb(p, at.P(x - 0.15f, 0.25f), at.P(x - 0.15f, 0), u * 0.1f, skin);
        art::Limb(p, at.P(x + 0.15f, 0.25f), at.P(x + 0.15f, 0), u * 0.1f, skin);
        art::Limb(p, hip, at.P(x + sway, 1.45f), u * 0.26f, dresses[static_cast<std::size_t>(i)]);
        const Point head = at.P(x + sway, 1.72f);
        p.FillCircle(head, u * 0.2f, skin);
        p.FillEllipse({head.x, head.y - u * 0.12f}, u * 0.38f, u * 0.08f, c.accent);
        p.FillEllipse({head.x, head.y - u * 0.2f}, u * 0.18f, u * 0.12f, c.accent);
        // A wave to the player, one arm up.
        art::Limb(p, at.P(x + sway, 1.4f), at.P(x + (i == 0 ? -0.5f : 0.5f), 1.95f + sway), u * 0.08f, skin);
    }
}

// A helicopter on its pad, the rotor turning.
void Helicopter(Painter& p, const Place& at, Colours c, const Sky& sky, double time) {
    const float u = at.Unit();
    const Point pad = at.P(0, 0.01f);
    p.FillEllipse(pad, u * 2.4f, u * 0.6f, Lit(Hex(0x636e72), sky));
    p.FillEllipse(pad, u * 2.0f, u * 0.48f, Lit(Hex(0x7f8c8d), sky));
    art::CentredText(p, "H", pad, u * 0.7f, Lit(Hex(0xf5f0e6), sky));
    const Rgba body = c.main, stripe = c.accent;
    at.Wall(p, -1.3f, 1.3f, 0.15f, 0.25f, -0.2f, Shade(body, 0.7f)); // skids
    p.FillEllipse(at.P(0, 0.95f), u * 1.25f, u * 0.65f, body);
    art::Limb(p, at.P(0.9f, 1.05f), at.P(3.1f, 1.35f), u * 0.28f, body);
    art::Limb(p, at.P(3.1f, 1.1f), at.P(3.2f, 1.8f), u * 0.14f, stripe);
    p.FillEllipse(at.P(-0.45f, 1.05f, -0.01f), u * 0.6f, u * 0.35f, Mix(Lit(Hex(0x9fd3ff), sky), body, 0.2f));
    at.Wall(p, -1.2f, 1.2f, 0.72f, 0.84f, -0.02f, stripe);
    at.Wall(p, -0.08f, 0.08f, 1.55f, 1.9f, 0, Shade(body, 0.8f));
    // Seen from the side a turning rotor grows and shrinks.
    const float half = 2.9f * std::fabs(static_cast<float>(std::cos(time * 9)));
    at.Wall(p, -half, half, 1.88f, 1.96f, 0, Shade(body, 0.55f));
}

// A golden piggy bank on a cushion, a coin ready for its slot.
void GoldenPiggy(Painter& p, const Place& at, Colours c, const Sky& sky, double time) {
    const float u = at.Unit();
    const Rgba gold = LitNear(c.main, sky), dark = Shade(gold, 0.75f);
    p.FillEllipse(at.P(0, 0.12f), u * 1.1f, u * 0.26f, LitNear(c.accent, sky));
    for (float x : {-0.5f, 0.45f}) {
        at.Wall(p, x - 0.12f, x + 0.12f, 0.15f, 0.5f, 0, dark);
    }
    const Point body = at.P(0, 0.85f);
    p.FillEllipse(body, u * 0.95f, u * 0.62f, gold);
    p.FillEllipse({body.x - u * 0.28f, body.y - u * 0.25f}, u * 0.35f, u * 0.16f,
                  Mix(gold, Rgba{1, 1, 1}, 0.45f));
    p.FillEllipse(at.P(0.95f, 0.85f), u * 0.22f, u * 0.24f, dark);
    p.FillCircle(at.P(0.98f, 0.9f), u * 0.05f, Shade(gold, 0.4f));
    p.FillPolygon(std::array<Point, 3>{at.P(0.35f, 1.3f), at.P(0.65f, 1.25f), at.P(0.45f, 1.6f)}, dark);
    p.FillCircle(at.P(0.55f, 1.0f), u * 0.06f, Shade(gold, 0.3f));
    at.Wall(p, -0.25f, 0.25f, 1.42f, 1.48f, -0.01f, Shade(gold, 0.45f)); // the slot
    const float bob = 0.1f * static_cast<float>(std::sin(time * 3));
    const Point coin = at.P(0, 2.0f + bob);
    p.FillCircle(coin, u * 0.22f, Hex(0xffd95a));
    art::Glow(p, coin, u * 0.5f, Rgba{1, 0.95f, 0.6f, 0.35f}, 3);
}

// The board that stands where a property will be while it is for sale.
void ForSale(Painter& p, const Place& at, Colours c, const Sky& sky) {
    const float u = at.Unit();
    const Rgba wood = Lit(Hex(0x8d6e63), sky);
    at.Wall(p, -0.08f, 0.08f, 0, 1.7f, 0, wood);
    at.Wall(p, -1.1f, 1.1f, 1.0f, 2.2f, -0.02f, Lit(c.main, sky));
    at.Wall(p, -1.1f, 1.1f, 1.35f, 1.85f, -0.03f, Lit(c.accent, sky));
    art::CentredText(p, "SALE", at.P(0, 1.6f, -0.04f), u * 0.42f, Lit(c.main, sky));
}

} // namespace

void DrawEstateProp(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time) {
    const engine::Vector3 scale = r.transform().lossyScale();
    const Place at{v, r.transform().position(), std::fabs(scale.y)};
    if (at.s < 1e-3f) {
        return; // not grown in yet
    }
    Colours c{Hex(0xf5f0e6), Hex(0x4a4a68)};
    if (auto m = r.sharedMaterial()) {
        c.main = Rgba(m->color());
        if (m->HasProperty("_AccentColor")) {
            c.accent = Rgba(m->GetColor("_AccentColor"));
        }
    }
    const Colours lit{Lit(c.main, sky), Lit(c.accent, sky)};
    const std::string_view mesh = r.mesh.str();
    if (mesh == "EstateSmallMansion") {
        SmallMansion(p, at, lit, sky);
    } else if (mesh == "EstateModernMansion") {
        ModernMansion(p, at, lit, sky);
    } else if (mesh == "EstateLuxuryMansion") {
        LuxuryMansion(p, at, lit, sky);
    } else if (mesh == "EstateSwimmingPool") {
        SwimmingPool(p, at, lit, sky, time);
    } else if (mesh == "EstateLuxuryCar") {
        LuxuryCar(p, at, lit, sky);
    } else if (mesh == "EstateGirls") {
        Girls(p, at, c, sky, time);
    } else if (mesh == "EstateHelicopter") {
        Helicopter(p, at, lit, sky, time);
    } else if (mesh == "EstateGoldenPiggy") {
        GoldenPiggy(p, at, c, sky, time);
    } else {
        ForSale(p, at, c, sky);
    }
}

} // namespace render::world
