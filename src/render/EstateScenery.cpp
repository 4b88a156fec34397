/*
 * Paints the estate's grounds in two passes over one set of shapes. The Still pass lays down the
 * lawn, far trees, hedges, drive, fountain basin and palm trunks; any other pass adds only what
 * moves, the palm crowns and the fountain's jet. DrawEstate reads the colours through LookOf,
 * already lit, and passes them to the fountain, while the palms use fixed colours of their own.
 * Later shapes cover earlier ones, so the order of the calls decides what is seen in front.
 */
#include "engine/MeshRenderer.h"
#include "render/SceneArt.h"
#include "render/SceneView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render::world {

namespace {

using art::Mix;
using art::Shade;

struct EstateLook {
    Rgba lawn, house, roof, pool;
};

EstateLook LookOf(const engine::MeshRenderer& r, const Sky& sky) {
    // These defaults hold when there is no material. With one, the house colour is always
    // replaced, the other three only where the material has the property.
    EstateLook look{Hex(0x3fa34d), Hex(0xf5f0e6), Hex(0x4a4a68), Hex(0x35c8f0)};
    if (auto m = r.sharedMaterial()) {
        look.house = Rgba(m->color());
        if (m->HasProperty("_GroundColor"))
            look.lawn = Rgba(m->GetColor("_GroundColor"));
        if (m->HasProperty("_RoofColor"))
            look.roof = Rgba(m->GetColor("_RoofColor"));
        if (m->HasProperty("_PoolColor"))
            look.pool = Rgba(m->GetColor("_PoolColor"));
    }
    return {Lit(look.lawn, sky), Lit(look.house, sky), Lit(look.roof, sky), Lit(look.pool, sky)};
}

// The trunk stays; the crown sways.
void Palm(Painter& p, const View& v, Vector3 foot, float height, const Sky& sky, double time, Pass pass) {
    const Rgba trunk = Lit(Hex(0x8d6e63), sky);
    if (pass == Pass::Still) {
        Wall(p, v, foot.x - 0.12f, foot.x + 0.12f, foot.y, foot.y + height, foot.z, trunk);
        return;
    }
    Point top;
    float ppu;
    // Without a projected top there is no centre and no pixels-per-unit to size the leaves by, so
    // the crown is left out.
    if (!v.Project({foot.x, foot.y + height, foot.z}, top, ppu))
        return;
    const Rgba leaf = Lit(Hex(0x2e8b57), sky);
    // The foot's x shifts the phase, so palms at different x do not sway in step.
    const float sway = 0.08f * static_cast<float>(std::sin(time * 1.3 + foot.x));
    for (int i = 0; i < 6; ++i) {
        const float a = -2.8f + static_cast<float>(i) * 0.55f + sway;
        // The angles run from -2.8 to -0.05 plus the sway, so their sine is negative or near zero
        // and the subtraction moves the tip down the screen: the leaves droop.
        const Point tip{top.x + std::cos(a) * ppu * 1.7f, top.y - std::sin(a) * ppu * 0.9f + ppu * 0.5f};
        const Point side{top.x + std::cos(a + 0.25f) * ppu * 0.9f, top.y - std::sin(a + 0.25f) * ppu * 0.6f};
        p.FillPolygon(std::array<Point, 3>{top, side, tip}, i % 2 ? Shade(leaf, 0.85f) : leaf);
    }
    p.FillCircle(top, ppu * 0.18f, Lit(Hex(0x6d4c41), sky));
}

// The basin stays; the jet plays.
void Fountain(Painter& p, const View& v, const EstateLook& look, double time, Pass pass) {
    Point c;
    float ppu;
    // The fountain has a fixed place in the world; the renderer's transform does not move it.
    if (!v.Project({-4.5f, 0.02f, 5}, c, ppu))
        return;
    if (pass == Pass::Still) {
        p.FillEllipse(c, ppu * 1.6f, ppu * 0.35f, Shade(look.house, 0.85f));
        p.FillEllipse(c, ppu * 1.35f, ppu * 0.27f, look.pool);
        return;
    }
    const float jet = 1.2f + 0.15f * static_cast<float>(std::sin(time * 4));
    const Point top = v.P({-4.5f, jet, 5});
    p.StrokeLine(c, top, ppu * 0.12f, Mix(look.pool, Rgba{1, 1, 1}, 0.6f).WithAlpha(0.8f));
    art::Glow(p, top, ppu * 0.45f, Rgba{1, 1, 1, 0.5f}, 3);
}

} // namespace

void DrawEstate(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time,
                Pass pass) {
    const EstateLook look = LookOf(r, sky);
    const float hy = sky.horizonY;
    const Vector3 palms[] = {{-8.5f, 0, 11}, {9.5f, 0, 11}, {-6.5f, 0, 1.5f}, {10, 0, 3}};
    // Paired with palms by index; the loop at the end counts four, so all three change together.
    const float heights[] = {4.2f, 4.6f, 3.6f, 3.8f};
    if (pass == Pass::Still) {
        const Rect& seen = v.visible;
        // At least one pixel high, even when the horizon lies at or below the bottom of the view.
        p.FillRectGradient({seen.x, hy, seen.w, std::max(1.0f, seen.Bottom() - hy)}, GradientAxis::Vertical,
                           Mix(look.lawn, Lit(sky.horizon, sky), 0.3f), Shade(look.lawn, 0.8f));
        // Trees far off, then the hedges and the drive: the properties bought fill the rest.
        for (float x = -30; x < 30; x += 2.6f) {
            Point c;
            float ppu;
            if (v.Project({x, 1.6f, 34}, c, ppu))
                p.FillEllipse(c, ppu * 1.8f, ppu * 1.7f,
                              Mix(Shade(look.lawn, 0.7f), Lit(sky.horizon, sky), 0.35f));
        }
        const Rgba hedge = Shade(look.lawn, 0.72f);
        // The hedges leave a gap from -3.2 to 3.2, through which the 3.2 wide drive runs.
        Wall(p, v, -12, -3.2f, 0, 0.7f, 13.5f, hedge);
        Wall(p, v, 3.2f, 12, 0, 0.7f, 13.5f, hedge);
        Floor(p, v, -1.6f, 1.6f, -9, 14.2f, 0.005f, Mix(look.house, look.lawn, 0.3f));
    }
    Fountain(p, v, look, time, pass);
    for (std::size_t i = 0; i < 4; ++i)
        Palm(p, v, palms[i], heights[i], sky, time, pass);
}

} // namespace render::world
