#include "render/WidgetDrawer.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Names.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "render/Atlas.h"
#include "render/SceneArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace render::widgets {

namespace {

using engine::DrawKind;

constexpr float kPi = 3.14159265358979f;

constexpr std::uint32_t Bit(DrawKind kind) {
    return 1u << static_cast<unsigned>(kind);
}
constexpr std::uint32_t kGraphics = Bit(DrawKind::Image) | Bit(DrawKind::Text);
constexpr std::uint32_t kWidgetKinds = kGraphics | Bit(DrawKind::Animator) | Bit(DrawKind::Button) |
                                       Bit(DrawKind::RectMask) | Bit(DrawKind::ParticleSystem);

// The object's first live component of a kind: found by the kind it was added with, no cast.
template <class T> const T* OfKind(const engine::GameObject& o, DrawKind kind) {
    // The cast relies on drawKind matching the class, so T and kind must be passed as a matching
    // pair.
    for (const auto& c : o.components())
        if (c->drawKind() == kind && !c->IsDestroyed())
            return static_cast<const T*>(c.get());
    return nullptr;
}

Rgba Multiply(Rgba a, engine::Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The map from a widget's own rectangle (origin at its top-left corner, y down, in its own units)
// to reference pixels (y down), from the transform's kept world map. False when the widget is
// flattened to nothing.
bool WidgetMap(const engine::Transform& t, float refH, Affine& out, float& w, float& h) {
    const engine::Vector2 lo = t.rectMin();
    const engine::Vector2 size = t.rectSize();
    w = size.x;
    h = size.y;
    const engine::Matrix4x4& m = t.localToWorldMatrix();
    const engine::Vector3 tl = m.MultiplyPoint({lo.x, lo.y + size.y, 0});
    const engine::Vector3 right = m.column[0], up = m.column[1];
    // Both ends flip y, the widget's and the screen's, so up.y keeps its sign while right.y and
    // up.x change theirs. Unrotated at scale 1 this is {1, 0, 0, 1, x, y}; with refH 1920 a corner
    // at height 1800 lands at y 120.
    out = {right.x, -right.y, -up.x, up.y, tl.x, refH - tl.y};
    const float det = out.a * out.d - out.b * out.c;
    return std::isfinite(det) && std::fabs(det) > 1e-8f;
}

// The points where rays from the centre of the rectangle, at each angle of the sweep, leave it.
std::vector<Point> RadialFill(const Rect& r, int origin, float amount) {
    // Angles on screen (y down): 0 is to the right, growing clockwise.
    static constexpr float kStart[4] = {kPi / 2, 0, -kPi / 2, kPi}; // bottom, right, top, left
    // Clamping keeps an origin outside 0 to 3 from reading past the table.
    const float start = kStart[std::clamp(origin, 0, 3)];
    const Point c = r.Centre();
    std::vector<Point> pts{c};
    // 96 steps make a full turn, so an amount of 0.25 takes 24 steps of 3.75 degrees; the minimum
    // of 2 keeps thin wedges a valid polygon.
    const int steps = std::max(2, static_cast<int>(96 * amount));
    for (int i = 0; i <= steps; ++i) {
        const float a = start + 2 * kPi * amount * static_cast<float>(i) / static_cast<float>(steps);
        const float dx = std::cos(a), dy = std::sin(a);
        // Distance to whichever side the ray meets first. In a 100 by 50 rectangle at 45 degrees
        // the terms are 0.0141 and 0.0283, so k is about 35.4 and the point lies 25 right and 25
        // down from the centre.
        const float k = 1.0f / std::max(std::fabs(dx) / (r.w / 2), std::fabs(dy) / (r.h / 2));
        pts.push_back({c.x + dx * k, c.y + dy * k});
    }
    return pts;
}

std::string Wrap(Painter& p, const std::string& text, float size, bool bold, float width) {
    std::string out, line;
    std::size_t i = 0;
    // The <= lets the last word through, as well as the empty one after a closing separator; i
    // then becomes size + 1 and the loop ends.
    while (i <= text.size()) {
        std::size_t end = text.find_first_of(" \n", i);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(i, end - i);
        const std::string tryLine = line.empty() ? word : line + " " + word;
        // A line holding nothing yet takes the word whatever its width, so an overlong word stands
        // on its own line and is not split.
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

} // namespace

const TextLayouts::Layout& TextLayouts::Get(Painter& p, const engine::Text& text, float width, float height) {
    const std::uint64_t key = KeyMaker()
                                  .Text(text.text)
                                  .Add(text.fontSize)
                                  .Add(text.bold)
                                  .Add(text.wrap)
                                  .Add(text.bestFit)
                                  .Add(text.minFontSize)
                                  .Add(text.fitWidthOnly)
                                  .Add(width)
                                  .Add(height)
                                  .Key();
    if (auto found = layouts_.find(key); found != layouts_.end())
        return found->second;
    if (layouts_.size() > 2048)
        layouts_.clear(); // texts come and go; working a few out again is cheap
    Layout layout{text.text, text.fontSize};
    const float smallest = std::min(text.minFontSize, text.fontSize);
    for (;;) {
        layout.text = text.wrap ? Wrap(p, text.text, layout.fontSize, text.bold, width) : text.text;
        if (!text.bestFit || layout.fontSize <= smallest)
            break;
        const TextSize size = p.MeasureText(layout.text, layout.fontSize, text.bold);
        const bool heightCounts = text.wrap || !text.fitWidthOnly;
        if (size.width <= width && (!heightCounts || size.height <= height))
            break;
        // Straight to the size that fits a single line; wrapped text shrinks in steps.
        float next = layout.fontSize * 0.92f;
        if (!text.wrap && size.width > 0)
            next = std::min(layout.fontSize * width / size.width,
                            heightCounts ? layout.fontSize * height / size.height : layout.fontSize);
        layout.fontSize = std::max(smallest, std::min(next, layout.fontSize * 0.99f));
    }
    return layouts_.emplace(key, std::move(layout)).first->second;
}

void WidgetDrawer::Draw(const engine::GameObject& canvas) {
    const std::optional<PixelRect> clip = p_.CurrentClip();
    Walk(canvas, clip.value_or(PixelRect{0, 0, p_.Width(), p_.Height()}));
}

void WidgetDrawer::Walk(const engine::GameObject& o, const PixelRect& visible) {
    if (o.IsDestroyed() || !o.activeSelf())
        return;
    ++f_.counts.objects;
    const std::uint32_t kinds = o.drawKinds();
    if (!(kinds & kWidgetKinds)) {
        // Nothing of its own to draw and nothing that changes how its children are drawn.
        for (std::size_t i = 0; i < o.childCount(); ++i)
            Walk(o.child(i), visible);
        return;
    }
    Affine map;
    float w = 0, h = 0;
    // An unplaced widget draws no graphics, yet its children are still walked, because each has
    // its own world map.
    const bool placed = WidgetMap(o.transform(), f_.refH, map, w, h);

    // A widget that shows for a moment, and a pressed button, move their whole subtree.
    float alpha = 1, scale = 1;
    if ((kinds & Bit(DrawKind::Animator)) && !ShowState(o, map, w, h, alpha, scale))
        return;
    // Both early returns come before the first push, so nothing is left on the painter's stacks.
    if (alpha <= 0)
        return;
    if (kinds & Bit(DrawKind::Button)) {
        auto* button = OfKind<engine::Button>(o, DrawKind::Button);
        if (button && button->pressed() && button->interactable)
            scale *= 0.94f;
    }
    const bool fading = alpha < 1;
    const bool scaling = scale != 1 && placed;
    if (fading)
        p_.PushAlpha(alpha);
    if (scaling) {
        // Scales about the widget's centre: with the centre at x 100 and scale 0.94, a point at x
        // 200 moves to 194. Children are scaled by it too, as it stays pushed until their walk is
        // done.
        const Point c = map.Apply({w / 2, h / 2});
        p_.PushTransform(Affine::Translate(c.x, c.y) * Affine::Scale(scale, scale) *
                         Affine::Translate(-c.x, -c.y));
    }
    // Before the graphics, so the particles lie beneath this object's own image and its children.
    if (kinds & Bit(DrawKind::ParticleSystem))
        DrawBursts(o, visible);
    PixelRect inner = visible;
    bool masked = false;
    if (placed && w > 0 && h > 0) {
        // Includes the scaling pushed above, so the test sees where the widget really lands. It
        // decides only about this object's graphics; without a mask, children outside its box are
        // still walked.
        const PixelRect covered = PixelBounds(p_.CurrentTransform() * map, {0, 0, w, h});
        const PixelRect shown = Intersection(covered, visible);
        if (kinds & kGraphics) {
            if (!shown.Empty()) {
                p_.PushTransform(map);
                DrawGraphics(o, w, h);
                p_.PopTransform();
                ++f_.counts.widgets;
            } else {
                ++f_.counts.culled;
            }
        }
        auto* mask =
            (kinds & Bit(DrawKind::RectMask)) ? OfKind<engine::RectMask>(o, DrawKind::RectMask) : nullptr;
        if (mask && mask->enabled()) {
            // The map is needed just while the clip is pushed, to give the rectangle in widget
            // units; children bring their own maps. The clip itself stays until PopClip.
            p_.PushTransform(map);
            p_.PushClip({0, 0, w, h});
            p_.PopTransform();
            inner = shown;
            masked = true;
        }
    }
    if (!inner.Empty())
        for (std::size_t i = 0; i < o.childCount(); ++i)
            Walk(o.child(i), inner);
    if (masked)
        p_.PopClip();
    if (scaling)
        p_.PopTransform();
    if (fading)
        p_.PopAlpha();
}

void WidgetDrawer::DrawBursts(const engine::GameObject& o, const PixelRect& visible) {
    // A burst on a canvas: its particles live in canvas space, where world units are pixels.
    for (const auto& c : o.components()) {
        if (c->drawKind() != DrawKind::ParticleSystem || c->IsDestroyed() || !c->enabled())
            continue;
        for (const engine::Particle& q : static_cast<const engine::ParticleSystem&>(*c).particles()) {
            const float life = q.lifetime > 0 ? std::clamp(q.age / q.lifetime, 0.0f, 1.0f) : 0;
            const Point at{q.position.x, f_.refH - q.position.y};
            // Shrinks to 60% over its life while the alpha falls to 0: size 20 at half life gives
            // radius 10 * 0.8 = 8.
            const float r = std::max(q.size, 1.0f) * 0.5f * (1 - 0.4f * life);
            const Rgba colour = Rgba(q.color).WithAlpha(q.color.a * (1 - life));
            const Point centre = p_.CurrentTransform().Apply(at);
            const float reach = r * p_.CurrentTransform().LengthScale() + 1;
            const PixelRect covered{static_cast<int>(centre.x - reach), static_cast<int>(centre.y - reach),
                                    static_cast<int>(2 * reach) + 1, static_cast<int>(2 * reach) + 1};
            if (!Intersection(covered, visible).Empty())
                art::Star(p_, at, r, colour, q.age * 4);
        }
    }
}

bool WidgetDrawer::ShowState(const engine::GameObject& o, const Affine& map, float w, float h, float& alpha,
                             float& scale) const {
    static const int kShow = engine::NameId("Show");
    auto* animator = OfKind<engine::Animator>(o, DrawKind::Animator);
    if (!animator || !animator->enabled() || !animator->HasStateId(kShow))
        return true;
    // An object that has a Show state is visible only while in it.
    if (animator->currentStateId() != kShow)
        return false;
    const float len = std::max(animator->StateLength("Show"), 0.05f);
    const float t = std::clamp(animator->stateTime(), 0.0f, len);
    const float u = t / len;
    const Point a = map.Apply({0, 0}), b = map.Apply({w, h});
    const Rect reference{0, 0, 1080, f_.refH};
    const bool fullScreen =
        std::fabs(b.x - a.x) >= reference.w * 0.95f && std::fabs(b.y - a.y) >= reference.h * 0.95f;
    if (fullScreen) {
        // A screen-wide curtain: in over the first half, out over the second.
        alpha = std::sin(kPi * u);
        return true;
    }
    // Titles and bubbles pop in with a small overshoot and fade out at the end.
    const float in = std::min(t / 0.28f, 1.0f);
    const float back = 1.70158f;
    const float e = in - 1;
    // Overshooting cubic: at t 0, e is -1 and the sum is 0; at t 0.14, e is -0.5 and the scale is
    // about 1.09; from 0.28 on it is 1.
    scale = in >= 1 ? 1.0f : std::max(0.0f, 1 + (back + 1) * e * e * e + back * e * e);
    // The smaller ramp wins: up over the first 0.12, down over the last 0.3. With len 2, t 0.06
    // and t 1.85 both give 0.5.
    alpha = std::clamp(std::min(t / 0.12f, (len - t) / 0.3f), 0.0f, 1.0f);
    return true;
}

WidgetDrawer::Effects WidgetDrawer::EffectsOf(const engine::GameObject& o,
                                              const engine::Component& graphic) const {
    Effects e;
    for (const auto& c : o.components()) {
        if (c->IsDestroyed() || !c->enabled())
            continue;
        switch (c->drawKind()) {
        case DrawKind::Outline:
            e.outline = static_cast<const engine::Shadow*>(c.get());
            break;
        case DrawKind::Shadow:
            e.shadow = static_cast<const engine::Shadow*>(c.get());
            break;
        case DrawKind::Button: {
            // The tint a button on the same object gives this graphic.
            auto* button = static_cast<const engine::Button*>(c.get());
            // A button without a target tints each graphic on its object; with one, just that
            // graphic.
            if (button->targetGraphic == &graphic || !button->targetGraphic)
                e.tint = button->currentTint();
            break;
        }
        default:
            break;
        }
    }
    return e;
}

void WidgetDrawer::DrawGraphics(const engine::GameObject& o, float w, float h) {
    for (const auto& c : o.components()) {
        if (c->IsDestroyed() || !c->enabled())
            continue;
        if (c->drawKind() == DrawKind::Image)
            DrawImage(static_cast<const engine::Image&>(*c), EffectsOf(o, *c), w, h);
        else if (c->drawKind() == DrawKind::Text)
            DrawLabel(static_cast<const engine::Text&>(*c), EffectsOf(o, *c), w, h);
    }
}

void WidgetDrawer::Shape(const engine::Image& image, const Rect& r, Rgba colour, bool sprite) {
    // A partly filled image is drawn whole under a clip, so the picture is cut and not squeezed.
    if (image.type == engine::Image::Type::Filled && image.fillAmount < 1.0f) {
        const float f = image.fillAmount;
        if (f <= 0)
            return;
        switch (image.fillMethod) {
        case engine::Image::FillMethod::Horizontal:
            // Origin 1 keeps the right end: width 200 at 0.25 shows the 50 from x 150 on. Other
            // values keep the left.
            p_.PushClip(image.fillOrigin == 1 ? Rect{r.x + r.w * (1 - f), r.y, r.w * f, r.h}
                                              : Rect{r.x, r.y, r.w * f, r.h});
            break;
        case engine::Image::FillMethod::Vertical:
            p_.PushClip(image.fillOrigin == 1 ? Rect{r.x, r.y, r.w, r.h * f}
                                              : Rect{r.x, r.y + r.h * (1 - f), r.w, r.h * f});
            break;
        case engine::Image::FillMethod::Radial360:
            // A plain wedge in the colour, without sprite or rounded corners; no clip was pushed,
            // hence the return before PopClip.
            p_.FillPolygon(RadialFill(r, image.fillOrigin, f), colour);
            return;
        }
        Whole(image, r, colour, sprite);
        p_.PopClip();
        return;
    }
    Whole(image, r, colour, sprite);
}

void WidgetDrawer::Whole(const engine::Image& image, const Rect& r, Rgba colour, bool sprite) {
    if (sprite && image.sprite) {
        // The drawer's own pictures by their name's number; the menus' item pictures by name.
        const art::Sprite known = art::SpriteOf(image.sprite->name.id());
        // Either call returning false leads to the plain rectangle below, so an unknown name still
        // shows as a block of colour.
        if (known != art::Sprite::Unknown ? art::DrawSpritePicture(p_, known, r, colour, f_.time)
                                          : art::DrawSprite(p_, image.sprite->name.str(), r, colour, f_.time))
            return;
    }
    p_.FillRect(r, colour, image.cornerRadius);
}

void WidgetDrawer::DrawImage(const engine::Image& image, const Effects& effects, float w, float h) {
    const Rgba colour = Multiply(Rgba(image.color), effects.tint);
    if (colour.a <= 0)
        return;
    const Rect r{0, 0, w, h};
    auto copy = [&](const engine::Shadow& s, float dx, float dy) {
        const Rgba shade = Rgba(s.effectColor).WithAlpha(s.effectColor.a * colour.a);
        Shape(image, {dx, dy, w, h}, shade, false);
    };
    // The outline is four flat copies at the diagonal offsets, beneath the image. It takes
    // precedence: with both effects present, the shadow is not drawn.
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

void WidgetDrawer::DrawLabel(const engine::Text& text, const Effects& effects, float w, float h) {
    if (text.text.empty())
        return;
    const Rgba colour = Multiply(Rgba(text.color), effects.tint);
    if (colour.a <= 0)
        return;
    // A pointer, so that plain labels are not copied; it may point into the layout cache, and no
    // further Get comes before DrawText.
    const std::string* shown = &text.text;
    TextStyle style;
    style.size = text.fontSize;
    if (text.wrap || text.bestFit) {
        const TextLayouts::Layout& layout = f_.layouts.Get(p_, text, w, h);
        shown = &layout.text;
        style.size = layout.fontSize;
    }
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
        // One width for all directions: the larger distance, at least 1, so (0.5, -2) gives 2.
        style.outline = TextOutline{
            std::max({std::fabs(d.x), std::fabs(d.y), 1.0f}),
            Rgba(effects.outline->effectColor).WithAlpha(effects.outline->effectColor.a * colour.a)};
    }
    // Unlike an image, a label can have both outline and shadow.
    if (effects.shadow) {
        const engine::Vector2 d = effects.shadow->effectDistance;
        style.shadow =
            TextShadow{{d.x, -d.y},
                       Rgba(effects.shadow->effectColor).WithAlpha(effects.shadow->effectColor.a * colour.a)};
    }
    p_.DrawText(*shown, at, style);
}

} // namespace render::widgets
