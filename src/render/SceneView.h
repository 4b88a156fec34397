#pragma once

// How the world drawers see the scene: the main camera's projection into reference pixels, the
// sky's colours and light, and shapes placed in the world. Internal to the drawing layer.

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "render/Painter.h"
#include "render/SceneArt.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
class MeshRenderer;
}

namespace render::world {

using engine::Vector3;

// How a camera maps the world to reference pixels (y down): the main camera's pose, or the pose
// a kept picture was painted at. It does the camera's own arithmetic, so any pose can be asked.
struct View {
    Vector3 position;
    engine::Quaternion rotation;
    engine::Quaternion inverse;
    float refW = 1080, refH = 1920;
    float tanHalf = 0.4663f;
    bool orthographic = false;
    float orthographicSize = 5;
    Rect visible{0, 0, 1080, 1920}; // what the target shows, in reference pixels (y down)

    // `atRest`: the camera's pose without the swing of a shake (Camera::RestRotation).
    static View Of(const engine::Camera& camera, float refW, float refH, const Rect& visible,
                   bool atRest = false) {
        View v;
        v.refW = refW;
        v.refH = refH;
        v.visible = visible;
        v.orthographic = camera.orthographic;
        v.orthographicSize = camera.orthographicSize;
        v.tanHalf = std::tan(camera.fieldOfView * 0.5f * engine::math::kDeg2Rad);
        v.Pose(camera.transform().position(), atRest ? camera.RestRotation() : camera.transform().rotation());
        return v;
    }
    void Pose(Vector3 at, engine::Quaternion turned) {
        position = at;
        rotation = turned;
        inverse = engine::Quaternion::Inverse(turned);
    }

    // The point in the camera's own space: x right, y up, z ahead.
    Vector3 ToView(Vector3 world) const { return inverse * (world - position); }
    float HalfHeight() const { return orthographic ? std::max(orthographicSize, 1e-3f) : tanHalf; }

    // The point on screen and the pixels per world unit there; false behind the camera.
    bool Project(Vector3 world, Point& out, float& ppu) const {
        const Vector3 s = ToView(world);
        if (!orthographic && s.z < 0.25f)
            return false;
        const float depth = orthographic ? 1.0f : s.z;
        const float halfH = HalfHeight(), halfW = halfH * refW / refH;
        out = {(s.x / depth / halfW + 1) * 0.5f * refW, refH - (s.y / depth / halfH + 1) * 0.5f * refH};
        ppu = refH / 2 / (depth * halfH);
        return std::isfinite(out.x) && std::isfinite(out.y);
    }
    Point P(Vector3 world) const {
        Point out;
        float ppu;
        Project(world, out, ppu);
        return out;
    }
    float Depth(Vector3 world) const { return ToView(world).z; }
    // The world direction seen at a screen point (reference pixels, y down).
    Vector3 Ray(Point screen) const {
        const float halfH = HalfHeight(), halfW = halfH * refW / refH;
        const Vector3 dir{(screen.x / refW * 2 - 1) * halfW, ((refH - screen.y) / refH * 2 - 1) * halfH, 1};
        return rotation * dir;
    }
};

// The sky and its colours, shared by the scenery.
struct Sky {
    Rgba top{0.25f, 0.55f, 0.95f}, horizon{0.75f, 0.88f, 1}, ground{0.36f, 0.37f, 0.43f};
    float light = 1;    // 1 by day, lower at night
    float horizonY = 0; // where the horizon is on screen
    bool night = false;
    bool steadyLights = false; // blinking lights stay lit and pulses rest (a calm frame)
};

inline float Hash(float n) {
    const float s = std::sin(n * 12.9898f) * 43758.5453f;
    return s - std::floor(s);
}

inline Rgba Lit(Rgba c, const Sky& sky) {
    return art::Shade(c, sky.light);
}
// People and props near the stage keep more of their colour at night: the stage lights them.
inline Rgba LitNear(Rgba c, const Sky& sky) {
    return art::Shade(c, std::max(sky.light, 0.78f));
}

// A flat rectangle on the ground plane y, from x0 to x1 and z0 to z1.
inline void Floor(Painter& p, const View& v, float x0, float x1, float z0, float z1, float y, Rgba c) {
    // Ground just in front of the camera is below the screen: leave it out rather than rasterise
    // huge projected shapes.
    const float nearest = v.position.z + 3.0f;
    z0 = std::max(z0, nearest);
    if (z1 <= z0)
        return;
    const std::array<Point, 4> q{v.P({x0, y, z0}), v.P({x1, y, z0}), v.P({x1, y, z1}), v.P({x0, y, z1})};
    p.FillPolygon(q, c);
}

// An upright rectangle facing the camera at depth z.
inline void Wall(Painter& p, const View& v, float x0, float x1, float y0, float y1, float z, Rgba c) {
    const std::array<Point, 4> q{v.P({x0, y1, z}), v.P({x1, y1, z}), v.P({x1, y0, z}), v.P({x0, y0, z})};
    p.FillPolygon(q, c);
}

// Pushes a transform that draws in world units at a world point (x right, y down, unit = 1 world unit).
inline bool Billboard(Painter& p, const View& v, Vector3 at) {
    Point s;
    float ppu;
    if (!v.Project(at, s, ppu))
        return false;
    p.PushTransform(Affine{ppu, 0, 0, ppu, s.x, s.y});
    return true;
}

// What a drawing pass draws: what stays the same from frame to frame (painted once into a kept
// picture), or what moves with time (drawn every frame over it).
enum class Pass { Still, Live };

// The backdrop of a location, by its mesh name ("SceneryStreet", ...); an unknown one gets a plain
// ground and a row of houses in the material's colours.
void DrawScenery(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time,
                 Pass pass);
// The player's estate ("SceneryEstate"): the lawn with its trees, hedges, drive, fountain and palms,
// in the material's colours; the properties bought stand on it.
void DrawEstate(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time,
                Pass pass);
// A property on the estate ("Estate" + its object's name, "EstateForSale" for the board of one not
// yet bought) at its object's place, grown by its scale, in its material's colour and "_AccentColor".
void DrawEstateProp(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time);
// A star laid on the floor at its object's place and scale ("FloorStar").
void DrawFloorStar(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time);
// A board in the world ("Sign"), its corners placed by its object's rotation and scale, showing the
// picture its material's texture names.
void DrawSign(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time);

} // namespace render::world
