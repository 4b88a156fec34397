/*
 * Paints two props of the 3D scene as flat shapes: a star lying on the floor and an upright
 * picture board. Each function takes place, scale and material colour from the mesh renderer,
 * projects its points through the view and paints them at once. Nothing is kept between frames;
 * the passed time alone moves the animation.
 */
#include "engine/MeshRenderer.h"
#include "render/SceneArt.h"
#include "render/SceneView.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace render::world {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void DrawFloorStar(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky& sky, double time) {
    const engine::Transform& t = r.transform();
    const Vector3 at = t.position();
    const Vector3 scale = t.lossyScale();
    const Rgba body =
        LitNear(r.sharedMaterial() ? Rgba(r.sharedMaterial()->color()) : Rgba::FromHex(0xf1c40f), sky);
    // Swings between 0.70 and 1.00 about every 2.1 seconds, and scales only the opacity.
    const float pulse = 0.85f + 0.15f * static_cast<float>(std::sin(time * 3));
    // A glow under it, then the star laid flat: its points projected one by one.
    Point centre;
    float ppu;
    if (v.Project(at, centre, ppu))
        p.FillEllipse(centre, ppu * scale.x * 0.7f, ppu * scale.z * 0.12f, body.WithAlpha(0.25f * pulse));
    std::array<Point, 10> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Ten corners 36 degrees apart, tips at radius 0.5 and notches at 0.2. For i = 0 the angle
        // is -90 degrees, so the first tip lies at z + 0.5 * scale.z.
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float rad = (i % 2 == 0) ? 0.5f : 0.2f;
        points[i] = v.P({at.x + std::cos(a) * rad * scale.x, at.y, at.z - std::sin(a) * rad * scale.z});
    }
    p.FillPolygon(points, body.WithAlpha(0.85f * pulse));
}

void DrawSign(Painter& p, const View& v, const engine::MeshRenderer& r, const Sky&, double time) {
    const engine::Transform& t = r.transform();
    const Vector3 at = t.position();
    const Vector3 scale = t.lossyScale();
    const engine::Quaternion turn = t.rotation();
    // Offsets run from -0.5 to 0.5 and are scaled before the turn, so width and height stay along
    // the board's own axes.
    auto corner = [&](float x, float y) { return v.P(at + turn * Vector3{x * scale.x, y * scale.y, 0}); };
    const Point topLeft = corner(-0.5f, 0.5f), topRight = corner(0.5f, 0.5f),
                bottomLeft = corner(-0.5f, -0.5f);
    if (v.Depth(at) < 0.5f)
        return;
    // The picture is drawn on a board of W x H design units, carried onto the projected corners.
    constexpr float W = 320, H = 110;
    // Sends (0, 0) to the top left, (320, 0) to the top right and (0, 110) to the bottom left
    // corner. The fourth corner follows as a parallelogram, without perspective.
    const Affine onBoard{(topRight.x - topLeft.x) / W,
                         (topRight.y - topLeft.y) / W,
                         (bottomLeft.x - topLeft.x) / H,
                         (bottomLeft.y - topLeft.y) / H,
                         topLeft.x,
                         topLeft.y};
    const auto m = r.sharedMaterial();
    const Rgba tint = m ? Rgba(m->color()) : Rgba{1, 1, 1, 1};
    p.PushTransform(onBoard);
    // The order of the tests matters: the texture is touched only when there is a material and a
    // texture. If no sprite gets drawn, a plain tinted board stands in.
    if (!m || !m->mainTexture() ||
        !art::DrawSprite(p, m->mainTexture()->name.str(), {0, 0, W, H}, tint, time))
        p.FillRect({0, 0, W, H}, tint, 16);
    p.PopTransform();
}

} // namespace render::world
