#include "render/SceneRenderer.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ReducedMotion.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "render/SceneWorld.h"
#include "render/WidgetDrawer.h"

#include <algorithm>
#include <vector>

namespace render {

namespace {

constexpr Rgba kBackground{0, 0, 0, 1};

} // namespace

struct SceneRenderer::Memory {
    widgets::TextLayouts layouts;
    world::WorldMemory world;
    // Reused every frame.
    world::WorldItems items;
    std::vector<const engine::Canvas*> canvases;
    ParticleThinning thinning;
};

Rect ScreenFit::Visible() const {
    // An empty target has scale 0, so 1 stands in here to keep the division finite.
    const float s = scale > 0 ? scale : 1;
    return {-offsetX / s, -offsetY / s, targetW / s, targetH / s};
}

engine::Vector2 ScreenFit::ToReference(float targetX, float targetY) const {
    const float s = scale > 0 ? scale : 1;
    return {(targetX - offsetX) / s, referenceH - (targetY - offsetY) / s};
}

ScreenFit FitScreen(int targetW, int targetH, float refW, float refH) {
    ScreenFit fit;
    fit.referenceW = refW;
    fit.referenceH = refH;
    fit.targetW = static_cast<float>(targetW);
    fit.targetH = static_cast<float>(targetH);
    if (targetW <= 0 || targetH <= 0 || refW <= 0 || refH <= 0) {
        fit.scale = 0;
        return fit;
    }
    // The smaller ratio wins so both sides fit. A 1000 x 1000 target with a 1080 x 1920 reference
    // gives min(0.926, 0.521) = 0.521, offsetX 218.75 and offsetY 0, and Visible() then starts at
    // x = -420 and is 1920 wide.
    fit.scale = std::min(static_cast<float>(targetW) / refW, static_cast<float>(targetH) / refH);
    fit.offsetX = (static_cast<float>(targetW) - refW * fit.scale) / 2;
    fit.offsetY = (static_cast<float>(targetH) - refH * fit.scale) / 2;
    return fit;
}

SceneRenderer::SceneRenderer() : memory_(std::make_unique<Memory>()) {}
// Defined here because destroying the unique_ptr needs the complete Memory type.
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(engine::Scene& scene, Painter& painter, int targetW, int targetH) {
    engine::Scene* scenes[] = {&scene};
    DrawFrame(scenes, painter, targetW, targetH);
}

void SceneRenderer::Draw(engine::Engine& engine, Painter& painter, int targetW, int targetH) {
    engine::Scene* scenes[2] = {nullptr, &engine.persistentScene()};
    std::span<engine::Scene* const> all(scenes);
    // With no active scene the null first slot is cut off, since the walk dereferences each
    // pointer.
    if (engine.activeScene())
        scenes[0] = engine.activeScene();
    else
        all = all.subspan(1);
    DrawFrame(all, painter, targetW, targetH);
}

void SceneRenderer::DrawFrame(std::span<engine::Scene* const> scenes, Painter& painter, int targetW,
                              int targetH) {
    const float refW = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float refH = static_cast<float>(std::max(engine::Screen::height(), 1));
    fit_ = FitScreen(targetW, targetH, refW, refH);
    counts_ = {};
    // The world's backdrop covers the whole target when there is a camera to see it through.
    if (fit_.scale <= 0 || !engine::Camera::main())
        painter.Clear(kBackground);
    if (fit_.scale <= 0)
        return;
    const engine::Engine* running = engine::Engine::TryCurrent();
    const double time = running ? running->clock().unscaledTime : 0.0;

    painter.PushClip({0, 0, static_cast<float>(targetW), static_cast<float>(targetH)});
    painter.PushTransform(fit_.Transform());

    // One walk: the world's drawables are gathered, the root canvases noted for afterwards.
    Memory& m = *memory_;
    m.items.Clear();
    m.canvases.clear();
    for (engine::Scene* scene : scenes)
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            world::Collect(scene->root(i), m.items, m.canvases, counts_);
    const bool calm = engine::ReducedMotion::On();
    ParticleThinning* thinning = calm ? &m.thinning : nullptr;
    world::WorldFrame frame{painter, fit_.Visible(), refW, refH, time, calm, thinning};
    world::DrawWorld(frame, m.items, m.world);

    std::stable_sort(
        m.canvases.begin(), m.canvases.end(),
        [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    // A calm frame holds the icons' own little motions (pulses, flickers, twinkles) still.
    widgets::WidgetFrame widgetFrame{painter, refH, calm ? 0.0 : time, m.layouts, counts_, thinning, calm};
    widgets::WidgetDrawer drawer(widgetFrame);
    for (const engine::Canvas* canvas : m.canvases)
        drawer.Draw(canvas->gameObject());

    painter.PopTransform();
    painter.PopClip();
}

} // namespace render
