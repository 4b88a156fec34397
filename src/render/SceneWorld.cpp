#include "render/SceneWorld.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/MeshRenderer.h"
#include "engine/Names.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "render/Atlas.h"
#include "render/SceneArt.h"
#include "render/SceneFigures.h"
#include "render/SceneView.h"
#include "render/SkyLight.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace render::world {

namespace {

using art::Mix;
using art::Shade;
using engine::DrawKind;
using Kind = WorldItems::Kind;

constexpr std::uint32_t Bit(DrawKind kind) {
    return 1u << static_cast<unsigned>(kind);
}
constexpr std::uint32_t kWorldKinds = Bit(DrawKind::MeshRenderer) | Bit(DrawKind::ParticleSystem) |
                                      Bit(DrawKind::Light) | Bit(DrawKind::Canvas);

// What a mesh is to the drawer, found once per mesh name.
enum class Mesh { Scenery, Stage, Character, Person, FloorStar, Sign, EstateProp, Part, Bill, Generic };

Mesh MeshOf(const engine::Name& mesh) {
    static std::unordered_map<int, Mesh> known;
    if (auto found = known.find(mesh.id()); found != known.end())
        return found->second;
    const std::string& name = mesh.str();
    Mesh kind = Mesh::Generic;
    if (name.rfind("Scenery", 0) == 0)
        kind = Mesh::Scenery;
    else if (name == "Stage")
        kind = Mesh::Stage;
    else if (name == "Character")
        kind = Mesh::Character;
    else if (name == "Person")
        kind = Mesh::Person;
    else if (name == "FloorStar")
        kind = Mesh::FloorStar;
    else if (name == "Sign")
        kind = Mesh::Sign;
    else if (name == "Bill")
        kind = Mesh::Bill;
    else if (name.rfind("Estate", 0) == 0)
        kind = Mesh::EstateProp;
    else if (name == "Outfit" || name == "Mask" || name.rfind("Wear", 0) == 0 || name.empty())
        kind = Mesh::Part; // drawn with the figure they belong to
    known.emplace(mesh.id(), kind);
    return kind;
}

// Light steps of the kept backdrops: a fade between day and night shows two kept pictures mixed.
constexpr float kLightStep = 0.25f;
// A kept backdrop is painted again once the camera turned this far from where it was painted.
constexpr float kRepaintDegrees = 1.5f;

Sky SkyOf() {
    Sky sky;
    if (auto m = engine::RenderSettings::skybox()) {
        sky.top = Rgba(m->color());
        if (m->HasProperty("_HorizonColor"))
            sky.horizon = Rgba(m->GetColor("_HorizonColor"));
        if (m->HasProperty("_GroundColor"))
            sky.ground = Rgba(m->GetColor("_GroundColor"));
        if (m->HasProperty("_Exposure"))
            sky.light = SkyLightAt(m->GetFloat("_Exposure"));
    }
    sky.night = IsNightLight(sky.light);
    return sky;
}

float HorizonY(const View& view) {
    Vector3 ahead = view.rotation * Vector3::Forward();
    ahead.y = 0;
    if (ahead.Magnitude() < 1e-4f)
        ahead = {0, 0, 1};
    return view.P(view.position + ahead.Normalized() * 2000.0f).y;
}

// The ground half is left to the scenery when there is one.
void DrawSky(Painter& p, const View& v, const Sky& sky, double time, bool ground, Pass pass) {
    const float hy = sky.horizonY;
    const Rect& seen = v.visible;
    const Rgba top = Lit(sky.top, sky);
    if (pass == Pass::Live) {
        if (!sky.night)
            return;
        for (int i = 0; i < 70; ++i) {
            const float x = seen.x + Hash(static_cast<float>(i) + 0.5f) * seen.w;
            const float y = seen.y + Hash(static_cast<float>(i) * 3.1f + 7) * (hy - 40 - seen.y);
            const float tw =
                sky.steadyLights ? 1.0f : 0.55f + 0.45f * static_cast<float>(std::sin(time * 2.0 + i));
            p.FillCircle({x, y}, 2.0f + 2.5f * Hash(static_cast<float>(i) * 5.3f),
                         Rgba{1, 1, 0.9f, 0.9f * tw});
        }
        return;
    }
    const Rgba horizon = Lit(sky.horizon, sky);
    const float span = v.refH * 0.7f;
    p.FillRect({seen.x, seen.y, seen.w, std::max(0.0f, hy - span - seen.y) + 1}, top);
    const std::array<GradientStop, 3> stops{
        GradientStop{0, top}, GradientStop{0.6f, Mix(top, horizon, 0.45f)}, GradientStop{1, horizon}};
    p.FillRectGradient({seen.x, hy - span, seen.w, span + 1}, GradientAxis::Vertical, stops);
    if (ground)
        p.FillRectGradient({seen.x, hy, seen.w, std::max(1.0f, seen.Bottom() - hy)}, GradientAxis::Vertical,
                           Lit(Mix(sky.ground, sky.horizon, 0.25f), sky), Lit(Shade(sky.ground, 0.7f), sky));
    if (sky.night) {
        const Point moon{v.refW * 0.16f, hy - v.refH * 0.2f};
        art::Glow(p, moon, 110, Rgba{1, 1, 0.85f, 0.3f}, 4);
        p.FillCircle(moon, 48, Rgba::FromHex(0xfdf6d8));
        p.FillCircle({moon.x + 20, moon.y - 12}, 42, Mix(top, Rgba::FromHex(0xfdf6d8), 0.1f));
    }
}

struct StageBox {
    float x0, x1, y0, y1, z0, z1;
    Rgba body, trim;
};

StageBox BoxOf(const engine::MeshRenderer& r, const Sky& sky) {
    const engine::Transform& t = r.transform();
    const Vector3 o = t.position();
    const Vector3 s = t.lossyScale();
    const auto m = r.sharedMaterial();
    const Rgba body = LitNear(m ? Rgba(m->color()) : Rgba::FromHex(0xc0392b), sky);
    const Rgba trim =
        m && m->HasProperty("_TrimColor") ? Rgba(m->GetColor("_TrimColor")) : Rgba::FromHex(0xf1c40f);
    return {o.x - s.x / 2, o.x + s.x / 2, o.y, o.y + s.y, o.z - s.z / 2, o.z + s.z / 2, body, trim};
}

void DrawStage(Painter& p, const View& v, const StageBox& b, double time, Pass pass, bool steady = false) {
    const float sx = b.x1 - b.x0, sy = b.y1 - b.y0, sz = b.z1 - b.z0;
    if (pass == Pass::Live) {
        // The bulbs along the front blink, or stay lit in a calm frame.
        const int bulbs = 14;
        for (int i = 0; i < bulbs; ++i) {
            const float x = b.x0 + sx * (static_cast<float>(i) + 0.5f) / bulbs;
            Point c;
            float ppu;
            if (!v.Project({x, b.y0 + sy * 0.45f, b.z0}, c, ppu))
                continue;
            const bool on = steady || (static_cast<int>(time * 4) + i) % 3 != 0;
            const Rgba bulb = on ? Rgba::FromHex(0xfff3b0) : Shade(b.trim, 0.6f);
            if (on)
                art::Glow(p, c, ppu * 0.16f, bulb.WithAlpha(0.5f), 3);
            p.FillCircle(c, ppu * 0.055f, bulb);
        }
        return;
    }
    // Shadow on the ground.
    Floor(p, v, b.x0 - 0.3f, b.x1 + 0.3f, b.z0 - 0.35f, b.z1 + 0.2f, b.y0 + 0.001f, Rgba{0, 0, 0, 0.3f});
    // Top: a glossy dance floor with tiles.
    Floor(p, v, b.x0, b.x1, b.z0, b.z1, b.y1, Mix(b.body, Rgba{1, 1, 1}, 0.18f));
    const int cols = 8;
    for (int i = 0; i < cols; ++i)
        for (int k = 0; k < 3; ++k) {
            if ((i + k) % 2)
                continue;
            const float a = b.x0 + sx * static_cast<float>(i) / cols, bb = a + sx / cols;
            const float c = b.z0 + sz * static_cast<float>(k) / 3, d = c + sz / 3;
            Floor(p, v, a, bb, c, d, b.y1, Mix(b.body, Rgba{1, 1, 1}, 0.3f));
        }
    // Front face with a trim band.
    Wall(p, v, b.x0, b.x1, b.y0, b.y1, b.z0, Shade(b.body, 0.78f));
    Wall(p, v, b.x0, b.x1, b.y1 - 0.14f, b.y1, b.z0, b.trim);
    Wall(p, v, b.x0, b.x1, b.y0, b.y0 + 0.08f, b.z0, Shade(b.body, 0.45f));
}

void DrawLightBeam(Painter& p, const View& v, const engine::Light& light, float floorY, const Sky& sky) {
    if (light.intensity <= 0.01f)
        return;
    const Vector3 from = light.transform().position();
    const Rgba c = Rgba(light.color);
    const float k = std::clamp(light.intensity, 0.0f, 2.0f);
    const float spread = std::clamp(light.range * 0.16f, 0.8f, 3.5f);
    const Vector3 target{from.x, floorY, 0};
    const Point top = v.P(from);
    const Point l = v.P({target.x - spread, floorY, target.z});
    const Point r = v.P({target.x + spread, floorY, target.z});
    const float night = sky.night ? 1.6f : 1.0f;
    p.FillPolygon(std::array<Point, 4>{Point{top.x - 30, top.y}, {top.x + 30, top.y}, r, l},
                  c.WithAlpha(0.13f * k * night));
    p.FillPolygon(std::array<Point, 4>{Point{top.x - 12, top.y},
                                       {top.x + 12, top.y},
                                       {r.x - (r.x - l.x) * 0.25f, r.y},
                                       {l.x + (r.x - l.x) * 0.25f, l.y}},
                  c.WithAlpha(0.12f * k * night));
    Point pool;
    float ppu;
    if (v.Project(target, pool, ppu)) {
        // The pool of light: one kept picture of its rings, its strength as the alpha.
        const Rgba solid = c.WithAlpha(0.09f);
        p.PushTransform(Affine::Translate(pool.x, pool.y) *
                        Affine::Scale(spread * ppu, spread * ppu * 0.22f));
        p.PushAlpha(std::min(1.0f, k * night));
        p.DrawPicture(KeyMaker().Text("pool").Add(solid).Key(), {-1, -1, 2, 2}, [&](Painter& painter) {
            for (int i = 0; i < 4; ++i) {
                const float f = 1.0f - static_cast<float>(i) * 0.22f;
                painter.FillEllipse({0, 0}, f, f, solid);
            }
        });
        p.PopAlpha();
        p.PopTransform();
    }
}

// A puff of smoke or fire on the square -1..1: a soft disc with a lighter core. Where plain shapes
// are cheaper its two discs are filled directly, the core's colour chosen so that the pair shows
// what the kept picture faded as one shows.
void DrawPuff(Painter& p, Rgba solid, float fade) {
    const art::PuffDiscs discs = art::PuffLook(solid);
    if (p.PrefersPlainShapes()) {
        const art::PuffDiscs faded = art::FadedPuff(discs, fade);
        p.FillCircle({0, 0}, art::kPuffRim, faded.rim);
        p.FillCircle({0, 0}, art::kPuffCore, faded.core);
        return;
    }
    p.PushAlpha(fade);
    p.DrawPicture(KeyMaker().Text("puff").Add(solid).Key(), {-1, -1, 2, 2}, [&](Painter& painter) {
        painter.FillCircle({0, 0}, art::kPuffRim, discs.rim);
        painter.FillCircle({0, 0}, art::kPuffCore, discs.core);
    });
    p.PopAlpha();
}

// A particle that shows at less than this opacity at its strongest (a bill or a puff at the end of
// its life) is left out of the drawing: it moves no pixel by more than 4 steps in 255, and a full
// screen of them would still cost a whole fill.
constexpr float kUnseen = 1.0f / 64;

// How opaque a puff of this look shows where it is strongest (the core over the rim), unfaded.
float PuffStrongest(const art::PuffDiscs& discs) {
    return discs.core.a + discs.rim.a * (1 - discs.core.a);
}

void DrawParticles(Painter& p, const View& v, const engine::ParticleSystem& ps, const engine::GameObject& o,
                   double time, ParticleThinning* thinning) {
    art::Sprite bill = art::Sprite::Unknown;
    for (const auto& c : o.components()) {
        if (c->drawKind() != DrawKind::MeshRenderer || c->IsDestroyed())
            continue;
        auto& r = static_cast<const engine::MeshRenderer&>(*c);
        if (MeshOf(r.mesh) == Mesh::Bill && r.sharedMaterial()) {
            const auto& texture = r.sharedMaterial()->mainTexture();
            bill = texture ? art::SpriteOf(texture->name.id()) : art::Sprite::BillGreen;
            if (bill == art::Sprite::Unknown)
                bill = art::Sprite::BillGreen;
        }
    }
    int index = 0;
    const int stride = thinning ? thinning->Stride(ps) : 1;
    for (const engine::Particle& q : ps.particles()) {
        ++index;
        if (!ParticleThinning::Shown(q, stride))
            continue;
        Point s;
        float ppu;
        if (!v.Project(q.position, s, ppu))
            continue;
        const float life = q.lifetime > 0 ? std::clamp(q.age / q.lifetime, 0.0f, 1.0f) : 0;
        const float size = std::max(q.size, 0.02f) * ppu;
        if (bill != art::Sprite::Unknown) {
            // A bill tumbling as it flies.
            const float fade = std::min(1.0f, (1 - life) * 4);
            if (fade < kUnseen)
                continue;
            const float seed = static_cast<float>(index) * 1.37f;
            const float angle = seed + q.age * (3 + Hash(seed) * 4);
            const float flip = std::cos(q.age * (5 + Hash(seed + 1) * 5) + seed);
            p.PushTransform(Affine::Translate(s.x, s.y) * Affine::Rotate(angle) *
                            Affine::Scale(1, std::max(std::fabs(flip), 0.2f)));
            art::DrawBillInAir(p, bill, {-size * 0.6f, -size * 0.3f, size * 1.2f, size * 0.6f}, fade, time);
            p.PopTransform();
        } else {
            const Rgba c = Rgba(q.color);
            const float fade = (1 - life) * c.a;
            if (fade * PuffStrongest(art::PuffLook(c.WithAlpha(1))) < kUnseen)
                continue;
            // The particle's size is its diameter; a puff swells a little as it ages.
            const float rad = size * 0.5f * (1 + life * 0.6f);
            p.PushTransform(Affine::Translate(s.x, s.y) * Affine::Scale(rad, rad));
            DrawPuff(p, c.WithAlpha(1), fade);
            p.PopTransform();
        }
    }
}

void DrawGenericMesh(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky) {
    Point s;
    float ppu;
    if (!v.Project(r.transform().position(), s, ppu))
        return;
    const Vector3 sc = r.transform().lossyScale();
    const Rgba c = Lit(r.sharedMaterial() ? Rgba(r.sharedMaterial()->color()) : Rgba{0.8f, 0.8f, 0.8f}, sky);
    const float w = std::max(std::fabs(sc.x), 0.05f) * ppu, h = std::max(std::fabs(sc.y), 0.05f) * ppu;
    p.FillRect({s.x - w / 2, s.y - h / 2, w, h}, c, std::min(w, h) * 0.2f);
}

// The map from a picture painted with the camera turned to `painted` to the screen with it turned
// as `view` is now, from the same place: for a camera that only turns, the same for every depth.
Affine Turned(const View& painted, const View& view) {
    if (painted.rotation == view.rotation)
        return {};
    const float l = 500;
    const Point p0{view.refW / 2, view.refH / 2};
    auto moved = [&](Point at) { return view.P(view.position + painted.Ray(at) * 10.0f); };
    const Point q0 = moved(p0), q1 = moved({p0.x + l, p0.y}), q2 = moved({p0.x, p0.y + l});
    const float a = (q1.x - q0.x) / l, b = (q1.y - q0.y) / l, c = (q2.x - q0.x) / l, d = (q2.y - q0.y) / l;
    return {a, b, c, d, q0.x - a * p0.x - c * p0.y, q0.y - b * p0.x - d * p0.y};
}

// A turn of the kept backdrop as the screen shows it (`toScreen` then `turn`) that moves none of
// its corners (beyond the screen's edges) by more than kShiftFor pixels from a plain shift is drawn
// as a shift by whole pixels instead: the picture is then copied rather than resampled, which a
// software rasteriser does many times faster. A shaking camera turns a fraction of a degree, back
// and forth within half a second, where a few pixels at the edges do not show.
constexpr float kShiftFor = 4;

Affine ShiftIfNearly(const Affine& toScreen, const Affine& turn, const Rect& bounds) {
    const Affine turned = toScreen * turn;
    const Affine& s = toScreen;
    if (s.b != 0 || s.c != 0 || turn == Affine{})
        return turn;
    const Point centre{bounds.x + bounds.w / 2, bounds.y + bounds.h / 2};
    const Point now = turned.Apply(centre), plain = s.Apply(centre);
    // The shift (in the screen's pixels) that lands the picture's corner on a whole pixel near
    // where the turn takes its centre.
    const Point corner = s.Apply({bounds.x, bounds.y});
    const float dx = std::round(corner.x + now.x - plain.x) - corner.x;
    const float dy = std::round(corner.y + now.y - plain.y) - corner.y;
    const Affine shifted = Affine::Translate(dx, dy) * s;
    for (const Point c : {Point{bounds.x, bounds.y}, Point{bounds.Right(), bounds.y},
                          Point{bounds.x, bounds.Bottom()}, Point{bounds.Right(), bounds.Bottom()}}) {
        const Point a = turned.Apply(c), b = shifted.Apply(c);
        if (std::fabs(a.x - b.x) > kShiftFor || std::fabs(a.y - b.y) > kShiftFor)
            return turn;
    }
    return s.Inverse() * shifted;
}

// The lights a kept backdrop is painted at, and how strongly each shows: the sky's own light once
// it rests (the same for a few frames), else the two steps around it while it fades, the higher
// one faded over the lower.
struct LightMix {
    float light[2];
    float alpha[2];
    int count = 0;
};

LightMix MixOf(float light, WorldMemory& memory) {
    memory.restingFor = light == memory.lightBefore ? memory.restingFor + 1 : 0;
    memory.lightBefore = light;
    LightMix mix;
    if (memory.restingFor >= 2) {
        mix.light[0] = light;
        mix.alpha[0] = 1;
        mix.count = 1;
        return mix;
    }
    const float steps = light / kLightStep;
    const float low = std::floor(steps);
    const float toHigh = steps - low;
    auto add = [&](float stepLight, float alpha) {
        mix.light[mix.count] = stepLight;
        mix.alpha[mix.count] = alpha;
        ++mix.count;
    };
    if (toHigh < 0.999f)
        add(low * kLightStep, 1);
    if (toHigh > 0.001f)
        add((low + 1) * kLightStep, mix.count == 0 ? 1 : toHigh);
    return mix;
}

// A kept picture of what does not move in the world, at the sky's light (see MixOf). Painted with
// the camera where it was when first painted, and moved on screen as the camera turns since.
template <class Paint>
void DrawKept(Painter& p, const View& view, const Sky& sky, const LightMix& mix, WorldMemory& memory,
              KeyMaker scene, const Rect& bounds, bool opaque, Paint&& paint) {
    for (int i = 0; i < mix.count; ++i) {
        const float alpha = mix.alpha[i];
        Sky lit = sky;
        lit.light = mix.light[i];
        lit.night = IsNightLight(lit.light);
        const std::uint64_t base = KeyMaker(scene).Add(lit.light).Key();
        auto [it, added] = memory.paintedAt.try_emplace(base, view.rotation);
        if (!added && engine::Quaternion::Angle(it->second, view.rotation) > kRepaintDegrees)
            it->second = view.rotation; // turned too far: a new picture from here
        View painted = view;
        painted.Pose(view.position, it->second);
        painted.visible = bounds; // the picture is filled to its edges
        lit.horizonY = HorizonY(painted);
        const std::uint64_t key = KeyMaker(base).Add(it->second).Key();
        Painter::PictureOptions options;
        options.opaque = opaque;
        options.exact = true;
        // At the screen's own scale, whatever the turn since it was painted.
        options.pixelsPerUnit = p.CurrentTransform().LengthScale();
        p.PushTransform(ShiftIfNearly(p.CurrentTransform(), Turned(painted, view), bounds));
        p.PushAlpha(alpha);
        p.DrawPicture(
            key, bounds, [&](Painter& painter) { paint(painter, painted, lit); }, options);
        p.PopAlpha();
        p.PopTransform();
    }
    if (memory.paintedAt.size() > 512)
        memory.paintedAt.clear();
}

KeyMaker ViewKey(const View& v) {
    // Places are kept to the millimetre: a camera that moves gets new pictures.
    const auto mm = [](float x) { return std::lround(x * 1000); };
    KeyMaker key;
    key.Add(mm(v.position.x)).Add(mm(v.position.y)).Add(mm(v.position.z));
    key.Add(v.tanHalf).Add(v.orthographic).Add(v.orthographicSize).Add(v.visible).Add(v.refW).Add(v.refH);
    return key;
}

// The stages the walk found: they stand on the floor of the backdrop.
std::vector<const engine::MeshRenderer*> StagesOf(const WorldItems& found) {
    std::vector<const engine::MeshRenderer*> stages;
    for (const WorldItems::Item& it : found.items)
        if (it.kind == Kind::Stage)
            stages.push_back(static_cast<const engine::MeshRenderer*>(it.component));
    return stages;
}

float FloorOf(const std::vector<const engine::MeshRenderer*>& stages) {
    if (stages.empty())
        return 0.6f;
    const engine::Transform& t = stages.back()->transform();
    return t.position().y + t.lossyScale().y;
}

// Lights at rest shine in the kept backdrop: their strength, colour, reach and place the same for
// a quarter of a second. A light that changes (a blinker fades its colour while its strength
// holds) is drawn every frame instead, so that the backdrop is not painted again for each step.
constexpr int kLightsRestFrames = 15;

bool LightsRest(const WorldItems& found, WorldMemory& memory) {
    std::vector<float> now;
    now.reserve(found.lights.size() * 9);
    for (const engine::Light* l : found.lights) {
        const engine::Vector3 at = l->transform().position();
        now.insert(now.end(), {l->intensity, l->range, l->color.r, l->color.g, l->color.b, l->color.a, at.x,
                               at.y, at.z});
    }
    memory.lightsRestingFor = now == memory.lightsBefore ? memory.lightsRestingFor + 1 : 0;
    memory.lightsBefore = std::move(now);
    return memory.lightsRestingFor >= kLightsRestFrames;
}

void DrawBeams(Painter& p, const View& view, const WorldItems& found, float floorY, const Sky& sky) {
    for (const engine::Light* l : found.lights)
        DrawLightBeam(p, view, *l, floorY, sky);
}

// Everything of the world that does not move from frame to frame, as one kept picture: the sky,
// the scenery, the stage and the beams of lights at rest. What moves is drawn over it.
void DrawBackdrop(Painter& p, const View& view, const Sky& sky, const WorldItems& found, WorldMemory& memory,
                  double time, bool beamsKept) {
    const std::vector<const engine::MeshRenderer*> stages = StagesOf(found);
    KeyMaker scene = ViewKey(view).Text("backdrop").Add(sky.top).Add(sky.horizon).Add(sky.ground);
    for (const engine::MeshRenderer* s : found.sceneries) {
        scene.Add(s->mesh.id());
        if (auto m = s->sharedMaterial()) {
            scene.Add(m->color());
            if (m->HasProperty("_GroundColor"))
                scene.Add(m->GetColor("_GroundColor"));
        }
    }
    for (const engine::MeshRenderer* stage : stages)
        scene.Add(BoxOf(*stage, sky));
    scene.Add(beamsKept);
    if (beamsKept)
        for (const engine::Light* l : found.lights)
            scene.Add(l->intensity).Add(l->color).Add(l->range).Add(l->transform().position());
    const float floorY = FloorOf(stages);
    // A margin around what shows, so that a shake never uncovers an edge: whole pixels of the
    // target, so that the backdrop lands on them one for one.
    const Rect& seen = view.visible;
    const float scale = p.CurrentTransform().LengthScale();
    const float margin = std::ceil(std::max(seen.w, seen.h) * 0.03f * scale) / scale;
    const Rect bounds{seen.x - margin, seen.y - margin, seen.w + 2 * margin, seen.h + 2 * margin};
    const LightMix mix = MixOf(sky.light, memory);
    DrawKept(p, view, sky, mix, memory, scene, bounds, true,
             [&](Painter& painter, const View& v, const Sky& lit) {
                 DrawSky(painter, v, lit, 0, found.sceneries.empty(), Pass::Still);
                 for (const engine::MeshRenderer* s : found.sceneries)
                     DrawScenery(painter, v, *s, lit, 0, Pass::Still);
                 for (const engine::MeshRenderer* stage : stages)
                     DrawStage(painter, v, BoxOf(*stage, lit), 0, Pass::Still);
                 if (beamsKept)
                     DrawBeams(painter, v, found, floorY, lit);
             });
    // What moves in the scenery stays above the stage's back edge: the stage is in front of it.
    Sky live = sky;
    live.horizonY = HorizonY(view);
    const bool clipped = !stages.empty();
    if (clipped) {
        const StageBox box = BoxOf(*stages.back(), sky);
        const float edge = view.P({(box.x0 + box.x1) / 2, box.y1, box.z1}).y;
        p.PushClip({seen.x, seen.y, seen.w, std::max(0.0f, edge - seen.y)});
    }
    DrawSky(p, view, live, time, found.sceneries.empty(), Pass::Live);
    for (const engine::MeshRenderer* s : found.sceneries)
        DrawScenery(p, view, *s, live, time, Pass::Live);
    if (clipped)
        p.PopClip();
    for (const engine::MeshRenderer* stage : stages)
        DrawStage(p, view, BoxOf(*stage, sky), time, Pass::Live, sky.steadyLights);
    if (!beamsKept)
        DrawBeams(p, view, found, floorY, sky);
}

struct Placed {
    float depth;
    int order;
    const WorldItems::Item* item;
};

} // namespace

void Collect(const engine::GameObject& o, WorldItems& found, std::vector<const engine::Canvas*>& canvases,
             FrameCounts& counts) {
    if (o.IsDestroyed() || !o.activeSelf())
        return;
    ++counts.objects;
    if (o.drawKinds() & kWorldKinds) {
        for (const auto& c : o.components()) {
            if (c->IsDestroyed() || !c->enabled())
                continue;
            switch (c->drawKind()) {
            case DrawKind::Canvas:
                // Its widgets are drawn after the world, in sorting order.
                canvases.push_back(static_cast<const engine::Canvas*>(c.get()));
                return;
            case DrawKind::MeshRenderer: {
                auto* r = static_cast<const engine::MeshRenderer*>(c.get());
                if (!r->visible)
                    break;
                switch (MeshOf(r->mesh)) {
                case Mesh::Scenery:
                    found.sceneries.push_back(r);
                    break;
                case Mesh::Stage:
                    found.items.push_back({Kind::Stage, &o, r});
                    break;
                case Mesh::Character:
                    found.items.push_back({Kind::Character, &o, r});
                    break;
                case Mesh::Person:
                    found.items.push_back({Kind::Person, &o, r});
                    break;
                case Mesh::FloorStar:
                    found.items.push_back({Kind::FloorStar, &o, r});
                    break;
                case Mesh::Sign:
                    found.items.push_back({Kind::Sign, &o, r});
                    break;
                case Mesh::EstateProp:
                    found.items.push_back({Kind::EstateProp, &o, r});
                    break;
                case Mesh::Generic:
                    found.items.push_back({Kind::Generic, &o, r});
                    break;
                case Mesh::Part:
                case Mesh::Bill:
                    break;
                }
                break;
            }
            case DrawKind::ParticleSystem:
                found.items.push_back({Kind::Particles, &o, c.get()});
                break;
            case DrawKind::Light:
                found.lights.push_back(static_cast<const engine::Light*>(c.get()));
                break;
            default:
                break;
            }
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        Collect(o.child(i), found, canvases, counts);
}

void DrawWorld(const WorldFrame& f, WorldItems& found, WorldMemory& memory) {
    Painter& p = f.painter;
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        p.FillRect(f.visible, Rgba(engine::Color::FromBytes(49, 77, 121)));
        return;
    }
    const View view = View::Of(*camera, f.refW, f.refH, f.visible, f.calm);
    Sky sky = SkyOf();
    sky.steadyLights = f.calm;
    sky.horizonY = HorizonY(view);
    DrawBackdrop(p, view, sky, found, memory, f.time, LightsRest(found, memory));

    // Figures keep their colours in steps of light, so that a fade makes a few pictures, not one
    // a frame.
    Sky figures = sky;
    figures.light = std::round(sky.light * 32) / 32;

    static thread_local std::vector<Placed> placed;
    placed.clear();
    for (const WorldItems::Item& it : found.items) {
        if (it.kind == Kind::Stage)
            continue; // in the backdrop
        const float depth = view.Depth(it.object->transform().position());
        // Stars on the floor go under whoever stands on them, particles in front of their emitter.
        const float bias = it.kind == Kind::FloorStar ? 50.0f : it.kind == Kind::Particles ? -0.01f : 0.0f;
        placed.push_back({depth + bias, static_cast<int>(placed.size()), &it});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (const Placed& at : placed) {
        const WorldItems::Item& it = *at.item;
        switch (it.kind) {
        case Kind::Stage:
            break;
        case Kind::Character:
            DrawCharacter(p, view, *it.object, static_cast<const engine::MeshRenderer&>(*it.component),
                          figures, f.time);
            break;
        case Kind::Person:
            DrawPerson(p, view, *it.object, static_cast<const engine::MeshRenderer&>(*it.component), figures,
                       f.time);
            break;
        case Kind::Particles:
            DrawParticles(p, view, static_cast<const engine::ParticleSystem&>(*it.component), *it.object,
                          f.time, f.thinning);
            break;
        case Kind::FloorStar:
            DrawFloorStar(p, view, static_cast<const engine::MeshRenderer&>(*it.component), sky, f.time);
            break;
        case Kind::Sign:
            DrawSign(p, view, static_cast<const engine::MeshRenderer&>(*it.component), sky, f.time);
            break;
        case Kind::EstateProp:
            DrawEstateProp(p, view, static_cast<const engine::MeshRenderer&>(*it.component), sky, f.time);
            break;
        case Kind::Generic:
            DrawGenericMesh(p, view, static_cast<const engine::MeshRenderer&>(*it.component), sky);
            break;
        }
    }
}

} // namespace render::world
