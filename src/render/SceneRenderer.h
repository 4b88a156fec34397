#pragma once

// Draws a running scene through a Painter: the world seen through the main camera (sky, scenery,
// stage, crowd, character, lights, particles), then every canvas' widgets in tree order. It knows
// the engine's types and the names of meshes and textures, nothing of the game's rules, so new
// menus and pop-ups built from images and texts show without work here.
//
// A frame costs what is on screen: the tree is walked once (world transforms come kept from the
// engine), what each object holds to draw is told by its draw kinds, inactive subtrees, faded and
// off-screen widgets are passed by before any work, and what does not change from frame to frame
// (the backdrop of a location at each light, figures, bills, icons, lines of text) comes from the
// painter's kept pictures.
//
// The reference screen (engine::Screen, 1080 x 1920) is fitted into the target as large as it goes
// and centred; the target shows more of the world and of the canvases around it where it has room.
// Drawing happens in reference pixels with y down; the fit is one transform pushed around it all.

#include "engine/Math.h"
#include "render/Painter.h"

#include <cstddef>
#include <memory>
#include <span>

namespace engine {
class Engine;
class Scene;
} // namespace engine

namespace render {

// Where the reference screen lands on a target.
struct ScreenFit {
    float scale = 1;                // target pixels per reference pixel
    float offsetX = 0, offsetY = 0; // the top-left corner of the reference screen on the target
    float referenceW = 1080, referenceH = 1920;
    float targetW = 1080, targetH = 1920;

    // The reference screen's rectangle on the target, in target pixels.
    Rect Reference() const { return {offsetX, offsetY, referenceW * scale, referenceH * scale}; }
    // The whole target in reference pixels (y down): the reference screen and what shows around it.
    Rect Visible() const;
    // A target pixel (origin top left, y down) as a reference-screen point (origin bottom left,
    // y up), the way the engine's input wants it. Points beside the reference screen land outside
    // 0..W, 0..H.
    engine::Vector2 ToReference(float targetX, float targetY) const;
    // The map from reference pixels (y down) to target pixels.
    Affine Transform() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

// The fit of a reference screen of refW x refH in a target of targetW x targetH pixels.
ScreenFit FitScreen(int targetW, int targetH, float refW = 1080, float refH = 1920);

// What the last frame cost, for tests and benchmarks.
struct FrameCounts {
    std::size_t objects = 0; // objects the walk looked at
    std::size_t widgets = 0; // widgets whose graphics were drawn
    std::size_t culled = 0;  // widgets passed by as off screen or masked away
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws one frame of the scene on a target of targetW x targetH pixels (normally the painter's
    // own size). Call between painter.BeginFrame() and painter.EndFrame(). The scene must belong to
    // the running engine (the main camera, the sky and the clock are read from it).
    void Draw(engine::Scene& scene, Painter& painter, int targetW, int targetH);
    // The running engine's loaded scene and its objects kept across loads; only an empty sky before
    // a scene is loaded.
    void Draw(engine::Engine& engine, Painter& painter, int targetW, int targetH);

    // The fit of the last frame drawn.
    const ScreenFit& fit() const { return fit_; }
    const FrameCounts& counts() const { return counts_; }

private:
    struct Memory;
    void DrawFrame(std::span<engine::Scene* const> scenes, Painter& painter, int targetW, int targetH);

    ScreenFit fit_;
    FrameCounts counts_;
    std::unique_ptr<Memory> memory_; // what the drawing keeps from frame to frame
};

} // namespace render
