#pragma once

// The canvas part of the scene drawer: one canvas' widgets in tree order. Internal to the drawing
// layer.

#include "render/Painter.h"
#include "render/ParticleThinning.h"
#include "render/SceneRenderer.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/Math.h"

namespace engine {
class Component;
class GameObject;
class Image;
class Shadow;
class Text;
} // namespace engine

namespace render::widgets {

// Lines broken to fit their width and fonts shrunk to fit their box, worked out once per text,
// size and box and kept across frames.
class TextLayouts {
public:
    struct Layout {
        std::string text; // with the line breaks
        float fontSize = 0;
    };
    const Layout& Get(Painter& painter, const engine::Text& text, float width, float height);

private:
    std::unordered_map<std::uint64_t, Layout> layouts_;
};

struct WidgetFrame {
    Painter& painter;
    float refH = 1920;
    double time = 0;
    TextLayouts& layouts;
    FrameCounts& counts;
    // A calm frame (engine::ReducedMotion) thins busy bursts; null: every particle is drawn.
    ParticleThinning* thinning = nullptr;
    // A calm frame draws the flashes (glows, rays) faint: a flash is a short soft fade.
    bool calm = false;
};

class WidgetDrawer {
public:
    explicit WidgetDrawer(const WidgetFrame& frame) : f_(frame), p_(frame.painter) {}
    // Draws the tree under a canvas' object.
    void Draw(const engine::GameObject& canvas);

private:
    struct Effects {
        const engine::Shadow* shadow = nullptr;
        const engine::Shadow* outline = nullptr;
        engine::Color tint = engine::Color::White();
    };

    void Walk(const engine::GameObject& o, const PixelRect& visible);
    void DrawBursts(const engine::GameObject& o, const PixelRect& visible);
    // False when the object waits hidden for its show animation. Otherwise the fade and the scale
    // of the moment it is in.
    bool ShowState(const engine::GameObject& o, const Affine& map, float w, float h, float& alpha,
                   float& scale) const;
    void DrawGraphics(const engine::GameObject& o, float w, float h);
    Effects EffectsOf(const engine::GameObject& o, const engine::Component& graphic) const;
    void Shape(const engine::Image& image, const Rect& r, Rgba colour, bool sprite);
    void Whole(const engine::Image& image, const Rect& r, Rgba colour, bool sprite);
    void DrawImage(const engine::Image& image, const Effects& effects, float w, float h);
    void DrawLabel(const engine::Text& text, const Effects& effects, float w, float h);

    const WidgetFrame& f_;
    Painter& p_;
};

} // namespace render::widgets
