#pragma once

// Draws a running scene through a Painter: the world seen through the main camera (sky, scenery,
// stage, crowd, character, lights, particles), then every canvas' widgets in tree order. It knows
// the engine's types and the names of meshes and textures, nothing of the game's rules, so new
// menus and pop-ups built from images and texts show without work here.
//
// The reference screen (engine::Screen, 1080 x 1920) is letterboxed into the target: scaled as
// large as fits, centred, the bars left black. Drawing happens in reference pixels with y down;
// the letterbox is a transform and a clip pushed around everything.

#include "engine/Math.h"
#include "render/Painter.h"

#include <span>

namespace engine {
class Engine;
class GameObject;
class Scene;
} // namespace engine

namespace render {

// Where the reference screen lands on a target.
struct Letterbox {
    float scale = 1;                // target pixels per reference pixel
    float offsetX = 0, offsetY = 0; // the top-left corner of the reference screen on the target
    float referenceW = 1080, referenceH = 1920;

    // The reference screen's rectangle on the target, in target pixels.
    Rect Viewport() const { return {offsetX, offsetY, referenceW * scale, referenceH * scale}; }
    // A target pixel (origin top left, y down) as a reference-screen point (origin bottom left,
    // y up), the way the engine's input wants it. Points on the bars land outside 0..W, 0..H.
    engine::Vector2 ToReference(float targetX, float targetY) const;
    // The map from reference pixels (y down) to target pixels.
    Affine Transform() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
};

// The letterbox of a reference screen of refW x refH in a target of targetW x targetH pixels.
Letterbox ComputeLetterbox(int targetW, int targetH, float refW = 1080, float refH = 1920);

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
    // The running engine's loaded scene and its objects kept across loads; only the bars and an
    // empty sky before a scene is loaded.
    void Draw(engine::Engine& engine, Painter& painter, int targetW, int targetH);

    // The letterbox of the last frame drawn.
    const Letterbox& letterbox() const { return letterbox_; }

private:
    void DrawFrame(std::span<engine::Scene* const> scenes, Painter& painter, int targetW, int targetH);

    Letterbox letterbox_;
};

} // namespace render
