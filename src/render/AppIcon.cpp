#include "render/AppIcon.h"

#include "render/SceneArt.h"

#include <algorithm>

namespace render {
namespace {

// The art on a square of side 1 centred at the origin: two bills fanned behind a coin.
void DrawArt(Painter& p) {
    const Rect bill{-0.42f, -0.2f, 0.84f, 0.4f};
    p.PushTransform({-0.04f, -0.1f}, -0.35f);
    art::DrawSprite(p, art::Sprite::BillGold, bill, Rgba{1, 1, 1});
    p.PopTransform();
    p.PushTransform({0.04f, -0.04f}, 0.2f);
    art::DrawSprite(p, art::Sprite::BillGreen, bill, Rgba{1, 1, 1});
    p.PopTransform();
    art::Glow(p, {0.12f, 0.2f}, 0.36f, Hex(0xfff9c4, 0.45f));
    art::DrawSprite(p, art::Sprite::Coin, {-0.12f, -0.04f, 0.48f, 0.48f}, Rgba{1, 1, 1});
}

} // namespace

void DrawAppIcon(Painter& p, IconShape shape) {
    const auto side = static_cast<float>(std::min(p.Width(), p.Height()));
    p.BeginFrame();
    p.Clear(Rgba{0, 0, 0, 0});
    const GradientStop stage[] = {{0, Hex(0x5f27cd)}, {1, Hex(kIconBackdrop)}};
    // A rounded icon keeps a little margin, as launchers expect; a maskable one fills its square and
    // keeps the art inside the circle every mask leaves whole.
    const bool rounded = shape == IconShape::Rounded;
    const float inset = rounded ? side * 0.04f : 0;
    p.FillRectGradient({inset, inset, side - 2 * inset, side - 2 * inset}, GradientAxis::Vertical, stage,
                       rounded ? side * 0.2f : 0);
    const float artSide = rounded ? side * 0.82f : side * 0.6f;
    p.PushTransform({side / 2, side / 2}, 0, {artSide, artSide});
    DrawArt(p);
    p.PopTransform();
    p.EndFrame();
}

} // namespace render
