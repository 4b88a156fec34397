#include "render/SceneFigures.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Names.h"
#include "render/Atlas.h"
#include "render/CharacterWear.h"
#include "render/SceneArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <unordered_map>

namespace render::world {

namespace {

using art::Shade;
constexpr float kPi = 3.14159265358979f;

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

// The states the dancer has poses for, by their name's number.
enum class Move { Idle, Dance1, Dance2, Dance3, Salto, HeadSpinning, Flair, Buy, Other };

Move MoveOf(int stateId) {
    static const std::unordered_map<int, Move> kMoves = {
        {engine::NameId("Idle"), Move::Idle},
        {engine::NameId(""), Move::Idle},
        {engine::NameId("Dance1"), Move::Dance1},
        {engine::NameId("Dance2"), Move::Dance2},
        {engine::NameId("Dance3"), Move::Dance3},
        {engine::NameId("Salto"), Move::Salto},
        {engine::NameId("HeadSpinning"), Move::HeadSpinning},
        {engine::NameId("Flair"), Move::Flair},
        {engine::NameId("Buy"), Move::Buy},
    };
    const auto found = kMoves.find(stateId);
    return found == kMoves.end() ? Move::Other : found->second;
}

Pose PoseOf(Move state, float t, double time) {
    Pose pose;
    const float w = 2 * kPi;
    if (state == Move::Idle) {
        const float b = std::sin(w * t / 1.2f);
        pose.lift = 0.025f * (b + 1);
        pose.armL = 0.28f + 0.08f * b;
        pose.armR = 0.28f - 0.08f * b;
        pose.foreL = pose.foreR = 0.35f;
        pose.crouch = 0.03f * (1 - b);
    } else if (state == Move::Dance1) {
        // Raise the roof.
        const float b = std::sin(w * t / 0.4f);
        pose.armL = pose.armR = 2.5f + 0.25f * b;
        pose.foreL = pose.foreR = 0.9f - 0.4f * b;
        pose.crouch = 0.07f * (1 + b);
        pose.legL = pose.legR = 0.18f;
        pose.shinL = pose.shinR = -0.1f;
    } else if (state == Move::Dance2) {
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
    } else if (state == Move::Dance3) {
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
    } else if (state == Move::Salto) {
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
    } else if (state == Move::HeadSpinning) {
        // Upside down on the head, legs open in a V, turning.
        pose.spin = kPi;
        pose.lift = -0.05f;
        pose.turn = std::cos(w * t * 2.0f);
        pose.legL = pose.legR = 0.55f;
        pose.armL = pose.armR = 0.9f;
        pose.foreL = pose.foreR = 1.0f;
    } else if (state == Move::Flair) {
        // Hands on the floor, legs sweeping round.
        const float a = w * t;
        pose.spin = 1.2f * std::sin(a);
        pose.lift = 0.35f;
        pose.armL = pose.armR = 2.9f;
        pose.foreL = pose.foreR = 0;
        pose.legL = 1.2f + 0.9f * std::sin(a);
        pose.legR = 1.2f + 0.9f * std::cos(a);
    } else if (state == Move::Buy) {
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

// A limb from a kept picture of a capsule, turned to lie from `from` to `to`. Where plain shapes are
// cheaper the capsule is one rounded rectangle filled directly: the same shape, with no picture to turn.
void Limb(Painter& p, Point from, Point to, float width, Rgba colour) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Capsules of nearly the same shape share a picture: the length in steps of a twentieth.
    const float shape = std::round(length / width * 20) / 20;
    p.PushTransform(Affine::Translate(from.x, from.y) * Affine::Rotate(std::atan2(dy, dx)) *
                    Affine::Scale(width, width));
    const Rect capsule{-0.5f, -0.5f, shape + 1, 1};
    if (p.PrefersPlainShapes()) {
        p.FillRect(capsule, colour, 0.5f);
    } else {
        const std::uint64_t key = KeyMaker().Text("limb").Add(shape).Add(colour).Key();
        p.DrawPicture(key, capsule, [&](Painter& painter) {
            art::Limb(painter, {0, 0}, {shape, 0}, 1, colour);
        });
    }
    p.PopTransform();
}

// An ellipse from a kept picture of a circle, or filled directly where plain shapes are cheaper.
void Dot(Painter& p, Point centre, float radiusX, float radiusY, Rgba colour) {
    p.PushTransform(Affine::Translate(centre.x, centre.y) * Affine::Scale(radiusX, radiusY));
    if (p.PrefersPlainShapes()) {
        p.FillCircle({0, 0}, 0.98f, colour);
    } else {
        const std::uint64_t key = KeyMaker().Text("dot").Add(colour).Key();
        p.DrawPicture(key, {-1, -1, 2, 2}, [&](Painter& painter) {
            painter.FillCircle({0, 0}, 0.98f, colour);
        });
    }
    p.PopTransform();
}

struct Outfit {
    Rgba skin, outfit, mask;
    int symbolId = 0; // the mask symbol's texture name's number
    Wear wear;        // what the upgrades put on over the outfit
};

KeyMaker& AddPiece(KeyMaker& key, const WearPiece& piece) {
    key.Add(piece.on);
    if (piece.on)
        key.Text(piece.style).Add(piece.colour);
    return key;
}

// The head with its hair, mask, eyes, grin and symbol, and the neck, around the head's centre.
void Head(Painter& p, const Outfit& look) {
    p.FillRect({-0.05f, 0.14f, 0.1f, 0.12f}, Shade(look.skin, 0.85f));
    p.FillCircle({0, 0}, 0.22f, look.skin);
    p.FillEllipse({0, -0.13f}, 0.21f, 0.11f, Rgba::FromHex(0x2d2016));
    p.FillRect({-0.2f, -0.06f, 0.4f, 0.13f}, look.mask, 0.06f);
    p.FillEllipse({-0.085f, 0}, 0.045f, 0.03f, Rgba::FromHex(0x111111));
    p.FillEllipse({0.085f, 0}, 0.045f, 0.03f, Rgba::FromHex(0x111111));
    // A grin under the mask.
    p.StrokePolyline(std::array<Point, 3>{Point{-0.08f, 0.1f}, {0, 0.14f}, {0.08f, 0.1f}}, 0.03f,
                     Shade(look.skin, 0.45f));
    const art::Sprite symbol = art::SpriteOf(look.symbolId);
    if (symbol != art::Sprite::Unknown && !look.wear.headwear.on) {
        const float s = 0.14f;
        art::DrawSprite(p, symbol, {-s / 2, -0.29f - s / 2, s, s}, Rgba{1, 1, 1, 1});
    }
    DrawHat(p, look.wear.headwear, {0, 0});
}

// The torso from the shoulders to the hips, with the belt, collar and buttons.
void Torso(Painter& p, const Outfit& look, float shoulderY, float hipY) {
    const std::array<Point, 4> torso{
        Point{-0.25f, shoulderY}, {0.25f, shoulderY}, {0.19f, hipY + 0.06f}, {-0.19f, hipY + 0.06f}};
    p.FillPolygon(torso, look.outfit);
    p.FillRect({-0.2f, hipY - 0.04f, 0.4f, 0.09f}, Shade(look.outfit, 0.6f), 0.03f);
    DrawUndershirt(p, look.wear.undershirt, shoulderY, look.skin);
    p.FillRect({-0.02f, shoulderY + 0.2f, 0.04f, 0.04f}, Rgba::FromHex(0xf1c40f), 0.02f);
    p.FillRect({-0.02f, shoulderY + 0.32f, 0.04f, 0.04f}, Rgba::FromHex(0xf1c40f), 0.02f);
    DrawOutwear(p, look.wear.outwear, shoulderY, hipY);
    DrawChain(p, look.wear.accessories, shoulderY);
}

// A figure about 1.9 units tall, feet at the origin, y down, facing the camera.
void DrawFigure(Painter& p, const Pose& pose, const Outfit& look, double time) {
    const Wear& wear = look.wear;
    const Rgba trousers = wear.pants.on ? wear.pants.colour : Shade(look.outfit, 0.45f);
    const Rgba sleeves = wear.outwear.on ? wear.outwear.colour : look.outfit;
    // Shadow on the floor, smaller as the body lifts.
    const float shadowScale = 1.0f / (1.0f + pose.lift);
    Dot(p, {0, 0}, 0.45f * shadowScale, 0.08f * shadowScale, Rgba{0, 0, 0, 0.35f});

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
        Limb(p, hip, knee, 0.17f, trousers);
        Limb(p, knee, foot, 0.15f, trousers);
        if (wear.pants.on && wear.pants.style == "Suit")
            p.StrokeLine(hip, knee, 0.015f, Shade(trousers, 0.7f));
        DrawShoe(p, wear.shoes, foot, static_cast<float>(side));
    }
    // Torso and head lean together.
    p.PushTransform(Affine::Translate(0, hipY) * Affine::Rotate(pose.lean) * Affine::Translate(0, -hipY));
    const float shoulderY = hipY - 0.58f;
    // Kept relative to the hips, so a crouch moves the picture rather than making a new one.
    p.PushTransform(Affine::Translate(0, hipY));
    KeyMaker torsoKey = KeyMaker().Text("torso").Add(look.outfit).Add(look.skin);
    AddPiece(AddPiece(AddPiece(torsoKey, wear.undershirt), wear.outwear), wear.accessories);
    // A jacket and a chain reach past the torso.
    p.DrawPicture(torsoKey.Key(), {-0.34f, -0.64f, 0.68f, 0.9f},
                  [&](Painter& painter) { Torso(painter, look, -0.58f, 0); });
    p.PopTransform();
    // Arms.
    for (int side : {-1, 1}) {
        const float arm = side < 0 ? pose.armL : pose.armR;
        const float fore = side < 0 ? pose.foreL : pose.foreR;
        const Point shoulder{0.25f * static_cast<float>(side), shoulderY + 0.06f};
        const Point elbow = Add(shoulder, Dir(arm, static_cast<float>(side)), 0.33f);
        const Point hand = Add(elbow, Dir(arm + fore, static_cast<float>(side)), 0.3f);
        Limb(p, shoulder, elbow, 0.14f, sleeves);
        Limb(p, elbow, hand, 0.11f, Shade(sleeves, 0.9f));
        Dot(p, hand, 0.075f, 0.075f, look.skin);
        if (side > 0)
            DrawSceptre(p, wear.scepter, hand, time);
    }
    // Head with the mask.
    const float headY = shoulderY - 0.24f;
    p.PushTransform(Affine::Translate(0, headY));
    KeyMaker headKey = KeyMaker().Text("head").Add(look.skin).Add(look.mask).Add(look.symbolId);
    AddPiece(headKey, wear.headwear);
    // A hat reaches well above the head.
    p.DrawPicture(headKey.Key(), {-0.34f, -0.75f, 0.68f, 1.1f},
                  [&](Painter& painter) { Head(painter, look); });
    p.PopTransform();
    p.PopTransform();
    p.PopTransform();
}

// The object's first live component of a kind (no cast, no name compared).
template <class T> const T* OfKind(const engine::GameObject& o, engine::DrawKind kind) {
    for (const auto& c : o.components())
        if (c->drawKind() == kind && !c->IsDestroyed())
            return static_cast<const T*>(c.get());
    return nullptr;
}

} // namespace

void DrawCharacter(Painter& p, const View& v, const engine::GameObject& o, const engine::MeshRenderer& r,
                   const Sky& sky, double time) {
    static const int kOutfit = engine::NameId("Outfit"), kMask = engine::NameId("Mask");
    Outfit look{Rgba::FromHex(0xc68642), {}, Rgba::FromHex(0xffffff)};
    const auto m = r.sharedMaterial();
    bool dressed = false;
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        const engine::GameObject& c = o.child(i);
        auto* cr = OfKind<engine::MeshRenderer>(c, engine::DrawKind::MeshRenderer);
        if (!cr || !c.activeSelf() || !cr->sharedMaterial())
            continue;
        if (cr->mesh.id() == kOutfit) {
            look.outfit = Rgba(cr->sharedMaterial()->color());
            dressed = true;
        } else if (cr->mesh.id() == kMask) {
            look.mask = Rgba(cr->sharedMaterial()->color());
            if (auto tex = cr->sharedMaterial()->mainTexture())
                look.symbolId = tex->name.id();
        }
    }
    if (dressed) {
        if (m)
            look.skin = Rgba(m->color());
    } else {
        // No outfit: the material is the suit (a guard in black, sunglasses on).
        look.outfit = m ? Rgba(m->color()) : Rgba::FromHex(0x2f3542);
        look.mask = Rgba::FromHex(0x111111);
    }
    Move move = Move::Idle;
    float t = 0;
    if (auto* a = OfKind<engine::Animator>(o, engine::DrawKind::Animator); a && a->enabled()) {
        move = MoveOf(a->currentStateId());
        t = a->stateTime();
    }
    if (!Billboard(p, v, o.transform().position()))
        return;
    look.skin = LitNear(look.skin, sky);
    look.outfit = LitNear(look.outfit, sky);
    look.mask = LitNear(look.mask, sky);
    look.wear = WearOf(o, sky.light);
    DrawFigure(p, PoseOf(move, t, time), look, time);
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
        Limb(p, shoulder, hand, 0.13f, Shade(shirt, 0.92f));
        Dot(p, hand, 0.08f, 0.08f, skin);
    }
    // The body stays the same: one kept picture per look.
    const std::uint64_t key = KeyMaker().Text("person").Add(shirt).Add(hair).Add(skin).Key();
    p.DrawPicture(key, {-0.3f, -1.57f, 0.6f, 1.59f}, [&](Painter& painter) {
        painter.FillRect({-0.28f, -1.08f, 0.56f, 0.72f}, shirt, 0.2f);
        painter.FillRect({-0.24f, -0.48f, 0.48f, 0.48f}, Shade(shirt, 0.4f), 0.08f);
        painter.FillRect({-0.06f, -1.16f, 0.12f, 0.12f}, Shade(skin, 0.85f));
        painter.FillCircle({0, -1.32f}, 0.22f, hair);
        painter.FillCircle({-0.215f, -1.3f}, 0.045f, skin);
        painter.FillCircle({0.215f, -1.3f}, 0.045f, skin);
    });
    p.PopTransform();
    p.PopTransform();
}

} // namespace render::world
