#include "render/SceneRenderer.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "render/SceneArt.h"
#include "render/SceneWorld.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr Rgba kBars{0, 0, 0, 1};

Rgba Multiply(Rgba a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The map from a widget's own rectangle (origin at its top-left corner, y down, in its own units)
// to reference pixels (y down). False when the widget is flattened to nothing.
bool WidgetMap(const engine::Transform& t, float refH, Affine& out, float& w, float& h) {
    const engine::Vector2 lo = t.rectMin();
    const engine::Vector2 size = t.rectSize();
    w = size.x;
    h = size.y;
    const engine::Vector3 tl = t.TransformPoint({lo.x, lo.y + size.y, 0});
    const engine::Vector3 r = t.TransformPoint({lo.x + 1, lo.y + size.y, 0}) - tl;
    const engine::Vector3 d = t.TransformPoint({lo.x, lo.y + size.y - 1, 0}) - tl;
    out = {r.x, -r.y, d.x, -d.y, tl.x, refH - tl.y};
    const float det = out.a * out.d - out.b * out.c;
    return std::isfinite(det) && std::fabs(det) > 1e-8f;
}

// Every shadow-like effect of an object: the shadow itself, or the four copies of an outline.
struct Effects {
    const engine::Shadow* shadow = nullptr;
    const engine::Outline* outline = nullptr;
};

Effects EffectsOf(const engine::GameObject& o) {
    Effects e;
    for (const auto& c : o.components()) {
        if (c->IsDestroyed() || !c->enabled())
            continue;
        if (auto* outline = dynamic_cast<const engine::Outline*>(c.get())) {
            e.outline = outline;
        } else if (auto* shadow = dynamic_cast<const engine::Shadow*>(c.get())) {
            e.shadow = shadow;
        }
    }
    return e;
}

// The tint a button on the same object gives this graphic.
engine::Color TintOf(const engine::GameObject& o, const engine::Graphic& g) {
    for (const auto& c : o.components()) {
        auto* button = dynamic_cast<const engine::Button*>(c.get());
        if (button && !button->IsDestroyed() && (button->targetGraphic == &g || !button->targetGraphic))
            return button->currentTint();
    }
    return engine::Color::White();
}

// The points where rays from the centre of the rectangle, at each angle of the sweep, leave it.
std::vector<Point> RadialFill(const Rect& r, int origin, float amount) {
    // Angles on screen (y down): 0 is to the right, growing clockwise.
    static constexpr float kStart[4] = {kPi / 2, 0, -kPi / 2, kPi}; // bottom, right, top, left
    const float start = kStart[std::clamp(origin, 0, 3)];
    const Point c = r.Centre();
    std::vector<Point> pts{c};
    const int steps = std::max(2, static_cast<int>(96 * amount));
    for (int i = 0; i <= steps; ++i) {
        const float a = start + 2 * kPi * amount * static_cast<float>(i) / static_cast<float>(steps);
        const float dx = std::cos(a), dy = std::sin(a);
        const float k = 1.0f / std::max(std::fabs(dx) / (r.w / 2), std::fabs(dy) / (r.h / 2));
        pts.push_back({c.x + dx * k, c.y + dy * k});
    }
    return pts;
}

std::string Wrap(Painter& p, const std::string& text, float size, bool bold, float width) {
    std::string out, line;
    std::size_t i = 0;
    while (i <= text.size()) {
        std::size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(i, end - i);
        const std::string tryLine = line.empty() ? word : line + " " + word;
        if (!line.empty() && p.MeasureText(tryLine, size, bold).width > width) {
            out += line + "\n";
            line = word;
        } else {
            line = tryLine;
        }
        if (end < text.size() && text[end] == '\n') {
            out += line + "\n";
            line.clear();
        }
        i = end + 1;
    }
    return out + line;
}

class CanvasDrawer {
public:
    CanvasDrawer(Painter& painter, float refW, float refH, double time)
        : p(painter), refW(refW), refH(refH), time(time) {}

    void Walk(const engine::GameObject& o) {
        if (o.IsDestroyed() || !o.activeSelf())
            return;
        Affine map;
        float w = 0, h = 0;
        const bool placed = WidgetMap(o.transform(), refH, map, w, h);

        // A widget that shows for a moment, and a pressed button, move their whole subtree.
        float alpha = 1, scale = 1;
        if (!ShowState(o, map, w, h, alpha, scale))
            return;
        if (auto* button = o.GetComponent<engine::Button>();
            button && button->pressed() && button->interactable)
            scale *= 0.94f;
        int pushes = 0;
        if (alpha < 1) {
            p.PushAlpha(alpha);
            ++pushes;
        }
        if (scale != 1 && placed) {
            const Point c = map.Apply({w / 2, h / 2});
            p.PushTransform(Affine::Translate(c.x, c.y) * Affine::Scale(scale, scale) *
                            Affine::Translate(-c.x, -c.y));
            ++pushes;
        }
        if (placed && w > 0 && h > 0)
            DrawGraphics(o, map, w, h);
        // A mask clips what its descendants draw to its rectangle (its bounds on the screen).
        const bool masks = placed && HasMask(o);
        Rect outerClip = clip;
        if (masks) {
            p.PushTransform(map);
            p.PushClip({0, 0, w, h});
            p.PopTransform();
            clip = Intersect(clip, Bounds(map, w, h));
        }
        for (std::size_t i = 0; i < o.childCount(); ++i)
            Walk(o.child(i));
        if (masks) {
            p.PopClip();
            clip = outerClip;
        }
        for (int i = 0; i < pushes; ++i) {
            if (alpha < 1 && i == pushes - 1)
                p.PopAlpha();
            else
                p.PopTransform();
        }
    }

private:
    static bool HasMask(const engine::GameObject& o) {
        const auto* mask = o.GetComponent<engine::RectMask>();
        return mask && mask->enabled();
    }
    // The axis-aligned bounds, in reference pixels, of a widget's rectangle.
    static Rect Bounds(const Affine& map, float w, float h) {
        const Point corners[4] = {map.Apply({0, 0}), map.Apply({w, 0}), map.Apply({0, h}), map.Apply({w, h})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (const Point& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    static bool Overlaps(const Rect& a, const Rect& b) {
        return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
    }

    // False when the object waits hidden for its show animation. Otherwise the fade and the scale
    // of the moment it is in.
    bool ShowState(const engine::GameObject& o, const Affine& map, float w, float h, float& alpha,
                   float& scale) const {
        auto* animator = o.GetComponent<engine::Animator>();
        if (!animator || !animator->enabled() || !animator->HasState("Show"))
            return true;
        if (animator->currentState() != "Show")
            return false;
        const float len = std::max(animator->StateLength("Show"), 0.05f);
        const float t = std::clamp(animator->stateTime(), 0.0f, len);
        const float u = t / len;
        const Point a = map.Apply({0, 0}), b = map.Apply({w, h});
        const bool fullScreen = std::fabs(b.x - a.x) >= refW * 0.95f && std::fabs(b.y - a.y) >= refH * 0.95f;
        if (fullScreen) {
            // A screen-wide curtain: in over the first half, out over the second.
            alpha = std::sin(kPi * u);
            return true;
        }
        // Titles and bubbles pop in with a small overshoot and fade out at the end.
        const float in = std::min(t / 0.28f, 1.0f);
        const float back = 1.70158f;
        const float e = in - 1;
        scale = in >= 1 ? 1.0f : std::max(0.0f, 1 + (back + 1) * e * e * e + back * e * e);
        alpha = std::clamp(std::min(t / 0.12f, (len - t) / 0.3f), 0.0f, 1.0f);
        return true;
    }

    void DrawGraphics(const engine::GameObject& o, const Affine& map, float w, float h) {
        // Out of the screen, or scrolled out of its list's mask: nothing of it would show.
        // (Shadows reach a few pixels further: a margin keeps their edge.)
        const Rect bounds = Bounds(map, w, h);
        const Rect near{bounds.x - 12, bounds.y - 12, bounds.w + 24, bounds.h + 24};
        const bool visible = Overlaps(near, clip);
        const Effects effects = EffectsOf(o);
        for (const auto& c : o.components()) {
            if (c->IsDestroyed() || !c->enabled())
                continue;
            if (auto* particles = dynamic_cast<const engine::ParticleSystem*>(c.get())) {
                DrawParticles(*particles);
                continue;
            }
            if (!visible)
                continue;
            if (auto* image = dynamic_cast<const engine::Image*>(c.get())) {
                p.PushTransform(map);
                DrawImage(o, *image, effects, w, h);
                p.PopTransform();
            } else if (auto* text = dynamic_cast<const engine::Text*>(c.get())) {
                p.PushTransform(map);
                DrawLabel(o, *text, effects, w, h);
                p.PopTransform();
            }
        }
    }

    void Shape(const engine::Image& image, const Rect& r, Rgba colour, bool sprite) {
        if (image.type == engine::Image::Type::Filled && image.fillAmount < 1.0f) {
            const float f = image.fillAmount;
            if (f <= 0)
                return;
            switch (image.fillMethod) {
            case engine::Image::FillMethod::Horizontal:
                p.PushClip(image.fillOrigin == 1 ? Rect{r.x + r.w * (1 - f), r.y, r.w * f, r.h}
                                                 : Rect{r.x, r.y, r.w * f, r.h});
                break;
            case engine::Image::FillMethod::Vertical:
                p.PushClip(image.fillOrigin == 1 ? Rect{r.x, r.y, r.w, r.h * f}
                                                 : Rect{r.x, r.y + r.h * (1 - f), r.w, r.h * f});
                break;
            case engine::Image::FillMethod::Radial360:
                p.FillPolygon(RadialFill(r, image.fillOrigin, f), colour);
                return;
            }
            Whole(image, r, colour, sprite);
            p.PopClip();
            return;
        }
        Whole(image, r, colour, sprite);
    }

    void Whole(const engine::Image& image, const Rect& r, Rgba colour, bool sprite) {
        if (sprite && image.sprite && art::DrawSprite(p, image.sprite->name, r, colour, time))
            return;
        p.FillRect(r, colour, image.cornerRadius);
    }

    void DrawImage(const engine::GameObject& o, const engine::Image& image, const Effects& effects, float w,
                   float h) {
        const Rgba colour = Multiply(Rgba(image.color), TintOf(o, image));
        if (colour.a <= 0)
            return;
        const Rect r{0, 0, w, h};
        auto copy = [&](const engine::Shadow& s, float dx, float dy) {
            const Rgba shade = Rgba(s.effectColor).WithAlpha(s.effectColor.a * colour.a);
            Shape(image, {dx, dy, w, h}, shade, false);
        };
        if (effects.outline) {
            const engine::Vector2 d = effects.outline->effectDistance;
            for (float sx : {-1.0f, 1.0f})
                for (float sy : {-1.0f, 1.0f})
                    copy(*effects.outline, d.x * sx, -d.y * sy);
        } else if (effects.shadow) {
            copy(*effects.shadow, effects.shadow->effectDistance.x, -effects.shadow->effectDistance.y);
        }
        Shape(image, r, colour, true);
    }

    void DrawLabel(const engine::GameObject& o, const engine::Text& text, const Effects& effects, float w,
                   float h) {
        if (text.text.empty())
            return;
        const Rgba colour = Multiply(Rgba(text.color), TintOf(o, text));
        if (colour.a <= 0)
            return;
        TextStyle style;
        style.size = text.fontSize;
        style.colour = colour;
        style.bold = text.bold;
        Point at{w / 2, h / 2};
        switch (text.alignment) {
        case engine::Text::Align::Left:
            style.align = TextAlign::Left;
            at.x = 0;
            break;
        case engine::Text::Align::Center:
            style.align = TextAlign::Centre;
            break;
        case engine::Text::Align::Right:
            style.align = TextAlign::Right;
            at.x = w;
            break;
        }
        switch (text.verticalAlignment) {
        case engine::Text::VAlign::Top:
            style.baseline = TextBaseline::Top;
            at.y = 0;
            break;
        case engine::Text::VAlign::Middle:
            style.baseline = TextBaseline::Middle;
            break;
        case engine::Text::VAlign::Bottom:
            style.baseline = TextBaseline::Bottom;
            at.y = h;
            break;
        }
        if (effects.outline) {
            const engine::Vector2 d = effects.outline->effectDistance;
            style.outline = TextOutline{
                std::max({std::fabs(d.x), std::fabs(d.y), 1.0f}),
                Rgba(effects.outline->effectColor).WithAlpha(effects.outline->effectColor.a * colour.a)};
        }
        if (effects.shadow) {
            const engine::Vector2 d = effects.shadow->effectDistance;
            style.shadow = TextShadow{
                {d.x, -d.y},
                Rgba(effects.shadow->effectColor).WithAlpha(effects.shadow->effectColor.a * colour.a)};
        }
        if (text.wrap)
            p.DrawText(Wrap(p, text.text, text.fontSize, text.bold, w), at, style);
        else
            p.DrawText(text.text, at, style);
    }

    // A burst on a canvas: its particles live in canvas space, where world units are pixels.
    void DrawParticles(const engine::ParticleSystem& ps) {
        for (const engine::Particle& q : ps.particles()) {
            const float life = q.lifetime > 0 ? std::clamp(q.age / q.lifetime, 0.0f, 1.0f) : 0;
            const Point at{q.position.x, refH - q.position.y};
            const float r = std::max(q.size, 1.0f) * 0.5f * (1 - 0.4f * life);
            const Rgba c = Rgba(q.color).WithAlpha(q.color.a * (1 - life));
            if (!Overlaps({at.x - r, at.y - r, 2 * r, 2 * r}, clip))
                continue;
            art::Star(p, at, r, c, q.age * 4);
        }
    }

    Painter& p;
    float refW, refH;
    double time;
    // Where anything drawn now can show: the screen, narrowed by the masks around.
    Rect clip{0, 0, refW, refH};
};

bool HasCanvasAncestor(const engine::GameObject& o) {
    for (const engine::GameObject* up = o.parent(); up; up = up->parent())
        if (up->GetComponent<engine::Canvas>())
            return true;
    return false;
}

void CollectCanvases(const engine::GameObject& o, std::vector<const engine::Canvas*>& out) {
    if (o.IsDestroyed() || !o.activeSelf())
        return;
    if (auto* canvas = o.GetComponent<engine::Canvas>();
        canvas && canvas->enabled() && !HasCanvasAncestor(o)) {
        out.push_back(canvas);
        return;
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        CollectCanvases(o.child(i), out);
}

} // namespace

engine::Vector2 Letterbox::ToReference(float targetX, float targetY) const {
    const float s = scale > 0 ? scale : 1;
    return {(targetX - offsetX) / s, referenceH - (targetY - offsetY) / s};
}

Letterbox ComputeLetterbox(int targetW, int targetH, float refW, float refH) {
    Letterbox box;
    box.referenceW = refW;
    box.referenceH = refH;
    if (targetW <= 0 || targetH <= 0 || refW <= 0 || refH <= 0) {
        box.scale = 0;
        return box;
    }
    box.scale = std::min(static_cast<float>(targetW) / refW, static_cast<float>(targetH) / refH);
    box.offsetX = (static_cast<float>(targetW) - refW * box.scale) / 2;
    box.offsetY = (static_cast<float>(targetH) - refH * box.scale) / 2;
    return box;
}

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Draw(engine::Scene& scene, Painter& painter, int targetW, int targetH) {
    engine::Scene* scenes[] = {&scene};
    DrawFrame(scenes, painter, targetW, targetH);
}

void SceneRenderer::Draw(engine::Engine& engine, Painter& painter, int targetW, int targetH) {
    std::vector<engine::Scene*> scenes;
    if (engine.activeScene())
        scenes.push_back(engine.activeScene());
    scenes.push_back(&engine.persistentScene());
    DrawFrame(scenes, painter, targetW, targetH);
}

void SceneRenderer::DrawFrame(std::span<engine::Scene* const> scenes, Painter& painter, int targetW,
                              int targetH) {
    const float refW = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float refH = static_cast<float>(std::max(engine::Screen::height(), 1));
    letterbox_ = ComputeLetterbox(targetW, targetH, refW, refH);
    painter.Clear(kBars);
    if (letterbox_.scale <= 0)
        return;
    const engine::Engine* running = engine::Engine::TryCurrent();
    const double time = running ? running->clock().unscaledTime : 0.0;

    painter.PushClip(letterbox_.Viewport());
    painter.PushTransform(letterbox_.Transform());
    painter.PushClip({0, 0, refW, refH});
    world::DrawWorld(scenes, painter, refW, refH, time);

    std::vector<const engine::Canvas*> canvases;
    for (engine::Scene* scene : scenes)
        for (std::size_t i = 0; i < scene->rootCount(); ++i)
            CollectCanvases(scene->root(i), canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    CanvasDrawer drawer(painter, refW, refH, time);
    for (const engine::Canvas* canvas : canvases)
        drawer.Walk(canvas->gameObject());

    painter.PopClip();
    painter.PopTransform();
    painter.PopClip();
}

} // namespace render
