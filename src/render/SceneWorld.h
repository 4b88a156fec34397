#pragma once

// The world part of the scene drawer: sky, scenery, stage, people, lights and particles seen
// through the main camera. Internal to the drawing layer.

#include "engine/Math.h"
#include "render/Painter.h"
#include "render/ParticleThinning.h"
#include "render/SceneRenderer.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Canvas;
class Component;
class GameObject;
class Light;
class MeshRenderer;
} // namespace engine

namespace render::world {

// What the walk found to draw in the world, in the order it found it.
struct WorldItems {
    enum class Kind : unsigned char {
        Stage,
        Character,
        Person,
        Particles,
        FloorStar,
        Sign,
        EstateProp,
        Generic
    };
    struct Item {
        Kind kind;
        const engine::GameObject* object;
        const engine::Component* component;
    };
    std::vector<Item> items;
    std::vector<const engine::MeshRenderer*> sceneries;
    std::vector<const engine::Light*> lights;

    void Clear() {
        items.clear();
        sceneries.clear();
        lights.clear();
    }
};

// One step of the frame's single walk: gathers the world's drawables under `object` and notes the
// root canvases (whose widgets are drawn after the world), passing by inactive subtrees.
void Collect(const engine::GameObject& object, WorldItems& found,
             std::vector<const engine::Canvas*>& canvases, FrameCounts& counts);

// What the world keeps from frame to frame: the camera's pose each kept backdrop was painted at,
// and how strong the lights were.
struct WorldMemory {
    std::unordered_map<std::uint64_t, engine::Quaternion> paintedAt;
    std::vector<float> lightsBefore; // each light's strength, reach, colour and place
    int lightsRestingFor = 0;        // frames they have stayed the same
    float lightBefore = -1;          // the sky's light the frame before
    int restingFor = 0;              // frames it has stayed the same
};

struct WorldFrame {
    Painter& painter;
    Rect visible; // reference pixels, y down
    float refW = 1080, refH = 1920;
    double time = 0; // seconds: the scenery's own motion
    // Drawn calm (engine::ReducedMotion): the camera at rest through its shakes, lights steady,
    // busy particle systems thinned by `thinning`.
    bool calm = false;
    ParticleThinning* thinning = nullptr;
};

// Draws the world in reference pixels with the painter's current transform.
void DrawWorld(const WorldFrame& frame, WorldItems& found, WorldMemory& memory);

} // namespace render::world
