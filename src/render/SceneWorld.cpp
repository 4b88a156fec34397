#include "render/SceneWorld.h"

#include "engine/ui/Canvas.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderSettings.h"
#include "engine/Scene.h"
#include "render/CharacterWear.h"
#include "render/SceneArt.h"
#include "render/SceneView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace render::world {

namespace {

using art::Mix;
using art::Shade;
constexpr float kPi = 3.14159265358979f;
using engine::Vector3;

void Draw(std::span<engine::Scene* const> scenes, Painter& p, const View& view, double time);

} // namespace

void DrawWorld(std::span<engine::Scene* const> scenes, Painter& p, float refW, float refH, double time) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        p.FillRect({0, 0, refW, refH}, Rgba(engine::Color::FromBytes(49, 77, 121)));
        return;
    }
    View view;
    view.camera = camera;
    view.projection = camera->Projection();
    view.refW = refW;
    view.refH = refH;
    view.tanHalf = std::tan(camera->fieldOfView * 0.5f * engine::math::kDeg2Rad);
    Draw(scenes, p, view, time);
}

namespace {

Sky SkyOf(const View& view) {
    Sky sky;
    if (auto m = engine::RenderSettings::skybox()) {
        sky.top = Rgba(m->color());
        if (m->HasProperty("_HorizonColor"))
            sky.horizon = Rgba(m->GetColor("_HorizonColor"));
        if (m->HasProperty("_GroundColor"))
            sky.ground = Rgba(m->GetColor("_GroundColor"));
        if (m->HasProperty("_Exposure"))
            sky.light = std::clamp(m->GetFloat("_Exposure") / 1.42f, 0.2f, 1.3f);
    }
    sky.night = sky.light < 0.6f;
    const engine::Transform& t = view.camera->transform();
    Vector3 ahead = t.forward();
    ahead.y = 0;
    if (ahead.Magnitude() < 1e-4f)
        ahead = {0, 0, 1};
    sky.horizonY = view.P(t.position() + ahead.Normalized() * 2000.0f).y;
    return sky;
}

// The ground half is left to the scenery when there is one.
void DrawSky(Painter& p, const View& v, const Sky& sky, double time, bool ground) {
    const float hy = sky.horizonY;
    const Rgba top = Lit(sky.top, sky);
    const Rgba horizon = Lit(sky.horizon, sky);
    const float span = v.refH * 0.7f;
    p.FillRect({0, 0, v.refW, std::max(0.0f, hy - span) + 1}, top);
    const std::array<GradientStop, 3> stops{
        GradientStop{0, top}, GradientStop{0.6f, Mix(top, horizon, 0.45f)}, GradientStop{1, horizon}};
    p.FillRectGradient({0, hy - span, v.refW, span + 1}, GradientAxis::Vertical, stops);
    if (ground)
        p.FillRectGradient({0, hy, v.refW, std::max(1.0f, v.refH - hy)}, GradientAxis::Vertical,
                           Lit(Mix(sky.ground, sky.horizon, 0.25f), sky), Lit(Shade(sky.ground, 0.7f), sky));
    if (sky.night) {
        for (int i = 0; i < 70; ++i) {
            const float x = Hash(static_cast<float>(i) + 0.5f) * v.refW;
            const float y = Hash(static_cast<float>(i) * 3.1f + 7) * (hy - 40);
            const float tw = 0.55f + 0.45f * static_cast<float>(std::sin(time * 2.0 + i));
            p.FillCircle({x, y}, 2.0f + 2.5f * Hash(static_cast<float>(i) * 5.3f),
                         Rgba{1, 1, 0.9f, 0.9f * tw});
        }
        const Point moon{v.refW * 0.16f, hy - v.refH * 0.2f};
        art::Glow(p, moon, 110, Rgba{1, 1, 0.85f, 0.3f}, 4);
        p.FillCircle(moon, 48, Rgba::FromHex(0xfdf6d8));
        p.FillCircle({moon.x + 20, moon.y - 12}, 42, Mix(top, Rgba::FromHex(0xfdf6d8), 0.1f));
    }
}

void DrawStage(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time) {
    const engine::Transform& t = r.transform();
    const Vector3 o = t.position();
    const Vector3 s = t.lossyScale();
    const auto m = r.sharedMaterial();
    const Rgba body = LitNear(m ? Rgba(m->color()) : Rgba::FromHex(0xc0392b), sky);
    const Rgba trim =
        m && m->HasProperty("_TrimColor") ? Rgba(m->GetColor("_TrimColor")) : Rgba::FromHex(0xf1c40f);
    const float x0 = o.x - s.x / 2, x1 = o.x + s.x / 2, z0 = o.z - s.z / 2, z1 = o.z + s.z / 2;
    const float y0 = o.y, y1 = o.y + s.y;
    // Shadow on the ground.
    Floor(p, v, x0 - 0.3f, x1 + 0.3f, z0 - 0.35f, z1 + 0.2f, y0 + 0.001f, Rgba{0, 0, 0, 0.3f});
    // Top: a glossy dance floor with tiles.
    Floor(p, v, x0, x1, z0, z1, y1, Mix(body, Rgba{1, 1, 1}, 0.18f));
    const int cols = 8;
    for (int i = 0; i < cols; ++i)
        for (int k = 0; k < 3; ++k) {
            if ((i + k) % 2)
                continue;
            const float a = x0 + s.x * static_cast<float>(i) / cols, b = a + s.x / cols;
            const float c = z0 + s.z * static_cast<float>(k) / 3, d = c + s.z / 3;
            Floor(p, v, a, b, c, d, y1, Mix(body, Rgba{1, 1, 1}, 0.3f));
        }
    // Front face with a trim band and blinking bulbs.
    Wall(p, v, x0, x1, y0, y1, z0, Shade(body, 0.78f));
    Wall(p, v, x0, x1, y1 - 0.14f, y1, z0, trim);
    Wall(p, v, x0, x1, y0, y0 + 0.08f, z0, Shade(body, 0.45f));
    const int bulbs = 14;
    for (int i = 0; i < bulbs; ++i) {
        const float x = x0 + s.x * (static_cast<float>(i) + 0.5f) / bulbs;
        Point c;
        float ppu;
        if (!v.Project({x, y0 + s.y * 0.45f, z0}, c, ppu))
            continue;
        const bool on = (static_cast<int>(time * 4) + i) % 3 != 0;
        const Rgba bulb = on ? Rgba::FromHex(0xfff3b0) : Shade(trim, 0.6f);
        if (on)
            art::Glow(p, c, ppu * 0.16f, bulb.WithAlpha(0.5f), 3);
        p.FillCircle(c, ppu * 0.055f, bulb);
    }
}

// A pose of the dancer: angles in radians from hanging straight down, outwards positive.
struct Pose {
    float lift = 0; // the whole body up, world units
    float spin = 0; // the whole body turned on screen, radians (clockwise)
    float turn = 1; // horizontal squash while turning (1: facing the camera)
    float lean = 0; // the torso leaning, radians
    float armL = 0.25f, foreL = 0.2f, armR = 0.25f, foreR = 0.2f;
    float legL = 0.08f, shinL = 0, legR = 0.08f, shinR = 0;
    float crouch = 0; // knees bent, world units the hips go down
};

float Ease(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Pose PoseOf(const std::string& state, float t, double time) {
    Pose pose;
    const float w = 2 * kPi;
    if (state == "Idle" || state.empty()) {
        const float b = std::sin(w * t / 1.2f);
        pose.lift = 0.025f * (b + 1);
        pose.armL = 0.28f + 0.08f * b;
        pose.armR = 0.28f - 0.08f * b;
        pose.foreL = pose.foreR = 0.35f;
        pose.crouch = 0.03f * (1 - b);
    } else if (state == "Dance1") {
        // Raise the roof.
        const float b = std::sin(w * t / 0.4f);
        pose.armL = pose.armR = 2.5f + 0.25f * b;
        pose.foreL = pose.foreR = 0.9f - 0.4f * b;
        pose.crouch = 0.07f * (1 + b);
        pose.legL = pose.legR = 0.18f;
        pose.shinL = pose.shinR = -0.1f;
    } else if (state == "Dance2") {
        // Point up, point down.
        const float b = std::sin(w * t / 0.8f);
        pose.armR = 2.6f * (b > 0 ? 1.0f : 0.3f);
        pose.foreR = 0;
        pose.armL = 0.6f;
        pose.foreL = 1.8f;
        pose.lean = 0.12f * b;
        pose.legL = 0.3f;
        pose.legR = 0.05f;
        pose.crouch = 0.05f;
    } else if (state == "Dance3") {
        // Arms waving side to side.
        const float b = std::sin(w * t / 0.4f);
        pose.armL = 1.6f + 0.5f * b;
        pose.armR = 1.6f - 0.5f * b;
        pose.foreL = 0.6f * b;
        pose.foreR = -0.6f * b;
        pose.lean = 0.1f * b;
        pose.legL = 0.22f + 0.1f * b;
        pose.legR = 0.22f - 0.1f * b;
        pose.crouch = 0.06f;
    } else if (state == "Salto") {
        // Crouch, jump into a back flip, land.
        const float len = 0.9f;
        const float u = t / len;
        if (u < 0.18f) {
            pose.crouch = 0.25f * Ease(u / 0.18f);
            pose.armL = pose.armR = 0.4f;
        } else if (u < 0.82f) {
            const float k = (u - 0.18f) / 0.64f;
            pose.lift = 1.3f * 4 * k * (1 - k);
            pose.spin = -2 * kPi * Ease(k);
            const float tuck = std::sin(kPi * k);
            pose.legL = pose.legR = -1.3f * tuck;
            pose.shinL = pose.shinR = 2.2f * tuck;
            pose.armL = pose.armR = 2.8f - 1.6f * tuck;
        } else {
            pose.crouch = 0.2f * (1 - Ease((u - 0.82f) / 0.18f));
            pose.armL = pose.armR = 1.2f;
        }
    } else if (state == "HeadSpinning") {
        // Upside down on the head, legs open in a V, turning.
        pose.spin = kPi;
        pose.lift = -0.05f;
        pose.turn = std::cos(w * t * 2.0f);
        pose.legL = pose.legR = 0.55f;
        pose.armL = pose.armR = 0.9f;
        pose.foreL = pose.foreR = 1.0f;
    } else if (state == "Flair") {
        // Hands on the floor, legs sweeping round.
        const float a = w * t;
        pose.spin = 1.2f * std::sin(a);
        pose.lift = 0.35f;
        pose.armL = pose.armR = 2.9f;
        pose.foreL = pose.foreR = 0;
        pose.legL = 1.2f + 0.9f * std::sin(a);
        pose.legR = 1.2f + 0.9f * std::cos(a);
    } else if (state == "Buy") {
        // Held as long as the celebration lasts: one hop with the arms up every 0.8 s.
        const float u = std::fmod(std::max(t, 0.0f), 0.8f) / 0.8f;
        pose.lift = 0.25f * std::sin(kPi * u);
        pose.armL = pose.armR = 2.7f;
        pose.foreL = pose.foreR = -0.2f;
        pose.legL = pose.legR = 0.2f;
    } else {
        pose.lift = 0.02f * static_cast<float>(std::sin(time * 4));
    }
    return pose;
}

Point Dir(float angle, float side) {
    return {side * std::sin(angle), std::cos(angle)};
}
Point Add(Point a, Point d, float len) {
    return {a.x + d.x * len, a.y + d.y * len};
}

// A figure about 1.9 units tall, feet at the origin, y down, facing the camera.
void DrawFigure(Painter& p, const Pose& pose, Rgba skin, Rgba outfit, Rgba mask, const std::string& symbol,
                const Wear& wear, double time) {
    const Rgba trousers = wear.pants.on ? wear.pants.colour : Shade(outfit, 0.45f);
    const Rgba sleeves = wear.outwear.on ? wear.outwear.colour : outfit;
    // Shadow on the floor, smaller as the body lifts.
    const float shadowScale = 1.0f / (1.0f + pose.lift);
    p.FillEllipse({0, 0}, 0.45f * shadowScale, 0.08f * shadowScale, Rgba{0, 0, 0, 0.35f});

    const float hipY = -0.95f + pose.crouch;
    const Point centre{0, hipY - 0.1f};
    p.PushTransform(Affine::Translate(0, -pose.lift) * Affine::Translate(centre.x, centre.y) *
                    Affine::Rotate(pose.spin) * Affine::Scale(std::max(std::fabs(pose.turn), 0.25f), 1) *
                    Affine::Translate(-centre.x, -centre.y));
    // Legs.
    for (int side : {-1, 1}) {
        const float leg = side < 0 ? pose.legL : pose.legR;
        const float shin = side < 0 ? pose.shinL : pose.shinR;
        const Point hip{0.1f * static_cast<float>(side), hipY};
        const float thigh = 0.47f - pose.crouch * 0.5f;
        const Point knee = Add(hip, Dir(leg, static_cast<float>(side)), thigh);
        const Point foot = Add(knee, Dir(leg + shin, static_cast<float>(side)), 0.47f - pose.crouch * 0.5f);
        art::Limb(p, hip, knee, 0.17f, trousers);
        art::Limb(p, knee, foot, 0.15f, trousers);
        if (wear.pants.on && wear.pants.style == "Suit")
            p.StrokeLine(hip, knee, 0.015f, Shade(trousers, 0.7f));
        DrawShoe(p, wear.shoes, foot, static_cast<float>(side));
    }
    // Torso.
    p.PushTransform(Affine::Translate(0, hipY) * Affine::Rotate(pose.lean) * Affine::Translate(0, -hipY));
    const float shoulderY = hipY - 0.58f;
    const std::array<Point, 4> torso{
        Point{-0.25f, shoulderY}, {0.25f, shoulderY}, {0.19f, hipY + 0.06f}, {-0.19f, hipY + 0.06f}};
    p.FillPolygon(torso, outfit);
    p.FillRect({-0.2f, hipY - 0.04f, 0.4f, 0.09f}, Shade(outfit, 0.6f), 0.03f);
    DrawUndershirt(p, wear.undershirt, shoulderY, skin);
    p.FillRect({-0.02f, shoulderY + 0.2f, 0.04f, 0.04f}, Rgba::FromHex(0xf1c40f), 0.02f);
    p.FillRect({-0.02f, shoulderY + 0.32f, 0.04f, 0.04f}, Rgba::FromHex(0xf1c40f), 0.02f);
    DrawOutwear(p, wear.outwear, shoulderY, hipY);
    DrawChain(p, wear.accessories, shoulderY);
    // Arms.
    for (int side : {-1, 1}) {
        const float arm = side < 0 ? pose.armL : pose.armR;
        const float fore = side < 0 ? pose.foreL : pose.foreR;
        const Point shoulder{0.25f * static_cast<float>(side), shoulderY + 0.06f};
        const Point elbow = Add(shoulder, Dir(arm, static_cast<float>(side)), 0.33f);
        const Point hand = Add(elbow, Dir(arm + fore, static_cast<float>(side)), 0.3f);
        art::Limb(p, shoulder, elbow, 0.14f, sleeves);
        art::Limb(p, elbow, hand, 0.11f, Shade(sleeves, 0.9f));
        p.FillCircle(hand, 0.075f, skin);
        if (side > 0)
            DrawSceptre(p, wear.scepter, hand, time);
    }
    // Head with the mask.
    const Point head{0, shoulderY - 0.24f};
    p.FillRect({-0.05f, shoulderY - 0.1f, 0.1f, 0.12f}, Shade(skin, 0.85f));
    p.FillCircle(head, 0.22f, skin);
    p.FillEllipse({head.x, head.y - 0.13f}, 0.21f, 0.11f, Rgba::FromHex(0x2d2016));
    p.FillRect({-0.2f, head.y - 0.06f, 0.4f, 0.13f}, mask, 0.06f);
    p.FillEllipse({-0.085f, head.y + 0.0f}, 0.045f, 0.03f, Rgba::FromHex(0x111111));
    p.FillEllipse({0.085f, head.y + 0.0f}, 0.045f, 0.03f, Rgba::FromHex(0x111111));
    // A grin under the mask.
    p.StrokePolyline(
        std::array<Point, 3>{Point{-0.08f, head.y + 0.1f}, {0, head.y + 0.14f}, {0.08f, head.y + 0.1f}},
        0.03f, Shade(skin, 0.45f));
    if (!symbol.empty() && !wear.headwear.on) {
        const float s = 0.14f;
        art::DrawSprite(p, symbol, {head.x - s / 2, head.y - 0.29f - s / 2, s, s}, Rgba{1, 1, 1, 1}, time);
    }
    DrawHat(p, wear.headwear, head);
    p.PopTransform();
    p.PopTransform();
}

void DrawCharacter(Painter& p, const View& v, const engine::GameObject& o, const engine::MeshRenderer& r,
                   const Sky& sky, double time) {
    Rgba skin = Rgba::FromHex(0xc68642), outfit, mask = Rgba::FromHex(0xffffff);
    std::string symbol;
    const auto m = r.sharedMaterial();
    bool dressed = false;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const engine::GameObject& c = o.child(i);
        auto* cr = c.GetComponent<engine::MeshRenderer>();
        if (!cr || !c.activeSelf() || !cr->sharedMaterial())
            continue;
        if (cr->mesh == "Outfit") {
            outfit = Rgba(cr->sharedMaterial()->color());
            dressed = true;
        } else if (cr->mesh == "Mask") {
            mask = Rgba(cr->sharedMaterial()->color());
            if (auto tex = cr->sharedMaterial()->mainTexture())
                symbol = tex->name;
        }
    }
    if (dressed) {
        if (m)
            skin = Rgba(m->color());
    } else {
        // No outfit: the material is the suit (a guard in black, sunglasses on).
        outfit = m ? Rgba(m->color()) : Rgba::FromHex(0x2f3542);
        mask = Rgba::FromHex(0x111111);
    }
    std::string state;
    float t = 0;
    if (auto* a = o.GetComponent<engine::Animator>(); a && a->enabled()) {
        state = a->currentState();
        t = a->stateTime();
    }
    if (!Billboard(p, v, o.transform().position()))
        return;
    DrawFigure(p, PoseOf(state, t, time), LitNear(skin, sky), LitNear(outfit, sky), LitNear(mask, sky),
               symbol, WearOf(o, sky.light), time);
    p.PopTransform();
}

void DrawPerson(Painter& p, const View& v, const engine::GameObject& o, const engine::MeshRenderer& r,
                const Sky& sky, double time) {
    const Vector3 at = o.transform().position();
    if (!Billboard(p, v, at))
        return;
    const Rgba shirt =
        LitNear(r.sharedMaterial() ? Rgba(r.sharedMaterial()->color()) : Rgba::FromHex(0xff6b6b), sky);
    const float seed = at.x * 7.3f + at.z;
    const float phase = seed * 1.7f;
    const float jump = 0.07f * std::max(0.0f, static_cast<float>(std::sin(time * 6 + phase)));
    static constexpr unsigned kHair[] = {0x3b2a20, 0x1c1c1c, 0xa0522d, 0xf0c05a, 0x5d4037};
    static constexpr unsigned kSkin[] = {0xe0ac69, 0x8d5524, 0xf1c27d, 0xc68642};
    const Rgba hair = LitNear(Rgba::FromHex(kHair[static_cast<int>(Hash(seed) * 5) % 5]), sky);
    const Rgba skin = LitNear(Rgba::FromHex(kSkin[static_cast<int>(Hash(seed + 2) * 4) % 4]), sky);
    const float height = 0.66f + 0.1f * Hash(seed + 1);
    p.PushTransform(Affine::Translate(0, -jump) * Affine::Scale(height, height));
    // Seen from behind, cheering: both arms up, or one pumping.
    const bool bothUp = Hash(seed + 3) > 0.4f;
    for (int side : {-1, 1}) {
        const float sd = static_cast<float>(side);
        const float wave = static_cast<float>(std::sin(time * 5 + phase + side));
        const Point shoulder{0.2f * sd, -1.0f};
        Point hand;
        if (bothUp || side > 0)
            hand = {(0.36f + wave * 0.08f) * sd, -1.62f + 0.06f * wave};
        else
            hand = {0.34f * sd, -0.55f};
        art::Limb(p, shoulder, hand, 0.13f, Shade(shirt, 0.92f));
        p.FillCircle(hand, 0.08f, skin);
    }
    p.FillRect({-0.28f, -1.08f, 0.56f, 0.72f}, shirt, 0.2f);
    p.FillRect({-0.24f, -0.48f, 0.48f, 0.48f}, Shade(shirt, 0.4f), 0.08f);
    p.FillRect({-0.06f, -1.16f, 0.12f, 0.12f}, Shade(skin, 0.85f));
    p.FillCircle({0, -1.32f}, 0.22f, hair);
    p.FillCircle({-0.215f, -1.3f}, 0.045f, skin);
    p.FillCircle({0.215f, -1.3f}, 0.045f, skin);
    p.PopTransform();
    p.PopTransform();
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
        for (int i = 0; i < 4; ++i) {
            const float f = 1.0f - static_cast<float>(i) * 0.22f;
            p.FillEllipse(pool, spread * ppu * f, spread * ppu * 0.22f * f, c.WithAlpha(0.09f * k * night));
        }
    }
}

void DrawParticles(Painter& p, const View& v, const engine::ParticleSystem& ps, const engine::GameObject& o,
                   double time) {
    std::string bill;
    if (auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->mesh == "Bill" && r->sharedMaterial()) {
        bill = r->sharedMaterial()->mainTexture() ? r->sharedMaterial()->mainTexture()->name : "BillGreen";
    }
    int index = 0;
    for (const engine::Particle& q : ps.particles()) {
        ++index;
        Point s;
        float ppu;
        if (!v.Project(q.position, s, ppu))
            continue;
        const float life = q.lifetime > 0 ? std::clamp(q.age / q.lifetime, 0.0f, 1.0f) : 0;
        const float size = std::max(q.size, 0.02f) * ppu;
        if (!bill.empty()) {
            // A bill tumbling as it flies.
            const float seed = static_cast<float>(index) * 1.37f;
            const float angle = seed + q.age * (3 + Hash(seed) * 4);
            const float flip = std::cos(q.age * (5 + Hash(seed + 1) * 5) + seed);
            p.PushTransform(Affine::Translate(s.x, s.y) * Affine::Rotate(angle) *
                            Affine::Scale(1, std::max(std::fabs(flip), 0.2f)));
            p.PushAlpha(std::min(1.0f, (1 - life) * 4));
            art::DrawSprite(p, bill, {-size * 0.6f, -size * 0.3f, size * 1.2f, size * 0.6f}, Rgba{1, 1, 1, 1},
                            time);
            p.PopAlpha();
            p.PopTransform();
        } else {
            const Rgba c = Rgba(q.color);
            const float fade = (1 - life) * c.a;
            // The particle's size is its diameter; a puff swells a little as it ages.
            const float rad = size * 0.5f * (1 + life * 0.6f);
            p.FillCircle(s, rad, c.WithAlpha(0.3f * fade));
            p.FillCircle(s, rad * 0.55f, Mix(c, Rgba{1, 1, 1}, 0.3f).WithAlpha(0.45f * fade));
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

struct Item {
    float depth;
    int order;
    enum Kind { Stage, Character, Person, Particles, FloorStar, Sign, EstateProp, Generic } kind;
    const engine::GameObject* object;
    const engine::Component* component;
};

void Collect(const engine::GameObject& o, const View& v, std::vector<Item>& items,
             std::vector<const engine::MeshRenderer*>& sceneries, std::vector<const engine::Light*>& lights) {
    if (o.IsDestroyed() || !o.activeSelf())
        return;
    // The depth only for what is drawn: a widget's position costs a walk up its parents.
    float known = 0;
    bool hasDepth = false;
    auto depthOf = [&] {
        if (!hasDepth) {
            known = v.Depth(o.transform().position());
            hasDepth = true;
        }
        return known;
    };
    for (const auto& c : o.components()) {
        if (c->IsDestroyed() || !c->enabled())
            continue;
        if (dynamic_cast<const engine::Canvas*>(c.get()))
            return; // a canvas and its widgets (their bursts too) are drawn over the world
        const int order = static_cast<int>(items.size());
        if (auto* r = dynamic_cast<const engine::MeshRenderer*>(c.get())) {
            if (!r->visible)
                continue;
            const std::string& mesh = r->mesh;
            if (mesh.rfind("Scenery", 0) == 0)
                sceneries.push_back(r);
            else if (mesh == "Stage")
                items.push_back({depthOf() + 100, order, Item::Stage, &o, r});
            else if (mesh == "Character")
                items.push_back({depthOf(), order, Item::Character, &o, r});
            else if (mesh == "Person")
                items.push_back({depthOf(), order, Item::Person, &o, r});
            else if (mesh == "FloorStar")
                items.push_back({depthOf() + 50, order, Item::FloorStar, &o, r});
            else if (mesh == "Sign")
                items.push_back({depthOf(), order, Item::Sign, &o, r});
            else if (mesh.rfind("Estate", 0) == 0)
                items.push_back({depthOf(), order, Item::EstateProp, &o, r});
            else if (mesh == "Outfit" || mesh == "Mask" || mesh == "Bill" || mesh.rfind("Wear", 0) == 0 ||
                     mesh.empty())
                continue; // drawn with the character, or with the particles
            else
                items.push_back({depthOf(), order, Item::Generic, &o, r});
        } else if (auto* ps = dynamic_cast<const engine::ParticleSystem*>(c.get())) {
            items.push_back({depthOf() - 0.01f, order, Item::Particles, &o, ps});
        } else if (auto* l = dynamic_cast<const engine::Light*>(c.get())) {
            lights.push_back(l);
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        Collect(o.child(i), v, items, sceneries, lights);
}

void Draw(std::span<engine::Scene* const> scenes, Painter& p, const View& view, double time) {
    const Sky sky = SkyOf(view);
    std::vector<Item> items;
    std::vector<const engine::MeshRenderer*> sceneries;
    std::vector<const engine::Light*> lights;
    for (engine::Scene* scene : scenes)
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            Collect(scene->root(i), view, items, sceneries, lights);
    DrawSky(p, view, sky, time, sceneries.empty());
    for (const engine::MeshRenderer* s : sceneries)
        DrawScenery(p, view, *s, sky, time);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    float floorY = 0.6f;
    bool lit = false;
    for (const Item& it : items) {
        if (!lit && it.kind != Item::Stage) {
            // Beams land on the stage, under everyone standing on it.
            for (const engine::Light* l : lights)
                DrawLightBeam(p, view, *l, floorY, sky);
            lit = true;
        }
        switch (it.kind) {
        case Item::Stage: {
            auto& r = static_cast<const engine::MeshRenderer&>(*it.component);
            DrawStage(p, view, r, sky, time);
            floorY = r.transform().position().y + r.transform().lossyScale().y;
            break;
        }
        case Item::Character:
            DrawCharacter(p, view, *it.object, static_cast<const engine::MeshRenderer&>(*it.component), sky,
                          time);
            break;
        case Item::Person:
            DrawPerson(p, view, *it.object, static_cast<const engine::MeshRenderer&>(*it.component), sky,
                       time);
            break;
        case Item::Particles:
            DrawParticles(p, view, static_cast<const engine::ParticleSystem&>(*it.component), *it.object,
                          time);
            break;
        case Item::FloorStar:
            DrawFloorStar(p, view, static_cast<const engine::MeshRenderer&>(*it.component), sky, time);
            break;
        case Item::Sign:
            DrawSign(p, view, static_cast<const engine::MeshRenderer&>(*it.component), sky, time);
            break;
        case Item::EstateProp:
            DrawEstateProp(p, view, static_cast<const engine::MeshRenderer&>(*it.component), sky, time);
            break;
        case Item::Generic:
            DrawGenericMesh(p, view, static_cast<const engine::MeshRenderer&>(*it.component), sky);
            break;
        }
    }
    if (!lit)
        for (const engine::Light* l : lights)
            DrawLightBeam(p, view, *l, floorY, sky);
}

} // namespace

} // namespace render::world
