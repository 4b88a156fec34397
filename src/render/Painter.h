#pragma once

// The drawing interface: a small 2D painter that the scene drawer talks to, with one backend per
// platform (SdlPainter on the desktop and offscreen, CanvasPainter on the web).
//
// Units: every coordinate and size is in pixels of the target, origin at the top-left corner, x to
// the right, y down, before the current transform is applied. Angles are radians; a positive angle
// turns clockwise on screen (y is down). Colours are straight (not premultiplied) RGBA in 0..1.
// Shapes are filled with a one-pixel soft edge so they look smooth at any angle.

#include "engine/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace render {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Rgba(engine::Color c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
    constexpr bool operator==(const Rgba&) const = default;

    // From 0xRRGGBB, fully opaque.
    static constexpr Rgba FromHex(unsigned rgb, float a = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
    }
    constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Componentwise a + (b - a) * t, alpha included; t is not limited.
    static constexpr Rgba Lerp(Rgba a, Rgba b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// The drawing code's colours are written as 0xRRGGBB literals.
constexpr Rgba Hex(unsigned rgb, float a = 1) {
    return Rgba::FromHex(rgb, a);
}

struct Point {
    float x = 0, y = 0;
    constexpr bool operator==(const Point&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr Point Centre() const { return {x + w / 2, y + h / 2}; }
    constexpr bool operator==(const Rect&) const = default;
};

// A clip rectangle in whole target pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    constexpr bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle holding both (either may be empty).
PixelRect Union(const PixelRect& a, const PixelRect& b);
// Their common pixels (empty when they do not meet).
PixelRect Intersection(const PixelRect& a, const PixelRect& b);

// An affine map: x' = a*x + c*y + e, y' = b*x + d*y + f (the canvas' own order of the six numbers).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static constexpr Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Rotate(float radians);
    // The map that applies `inner` first and then `*this`.
    constexpr Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,     a * inner.c + c * inner.d,
                b * inner.c + d * inner.d, a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    constexpr Point Apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // The map that undoes this one (the identity if this one flattens the plane).
    Affine Inverse() const;
    // How much lengths grow on average (square root of the area scale); 1 for a rotation.
    float LengthScale() const;
    // For `local` drawn unturned at exactly width x height target pixels: this map moved so that its
    // top left corner lands on a whole pixel, and each texel then covers one pixel (a copy, where half
    // a pixel off would resample every pixel). Otherwise nullopt.
    std::optional<Affine> OnWholePixels(const Rect& local, int width, int height) const;
    constexpr bool operator==(const Affine&) const = default;
};

// The whole target pixels `local` can touch under the map, `grow` pixels more on every side; empty
// when it lies beyond any target (or is not a number).
PixelRect PixelBounds(const Affine& map, const Rect& local, float grow = 0);
// The whole target pixels an opaque picture on `local` hides under the map: every pixel it covers
// in full, and where it is resampled (stretched, or off whole pixels) one pixel less on each side,
// as those take from the clear border around it. Empty when the map turns, flips or flattens it.
PixelRect CoveredPixels(const Affine& map, const Rect& local);
// True when `inner` lies within a non-empty `outer`.
bool Contains(const PixelRect& outer, const PixelRect& inner);

enum class GradientAxis {
    Vertical,   // the first stop at the top edge, the last at the bottom
    Horizontal, // the first stop at the left edge, the last at the right
};

struct GradientStop {
    float offset = 0; // 0..1 along the axis, increasing from one stop to the next
    Rgba colour;
};

enum class TextAlign { Left, Centre, Right };

// Where the y of DrawText sits on the block of lines.
enum class TextBaseline {
    Top,        // the top of the first line (its ascent)
    Middle,     // half-way between the top of the first line and the bottom of the last
    Bottom,     // the bottom of the last line (its descent)
    Alphabetic, // the baseline of the first line
};

struct TextShadow {
    Point offset{2, 2}; // pixels, before the transform
    Rgba colour{0, 0, 0, 0.5f};
};

struct TextOutline {
    float width = 2; // pixels around each glyph, before the transform
    Rgba colour{0, 0, 0, 1};
};

struct TextStyle {
    float size = 32; // the font's em size in pixels
    Rgba colour{1, 1, 1, 1};
    TextAlign align = TextAlign::Left;
    TextBaseline baseline = TextBaseline::Top;
    bool bold = false;
    std::optional<TextShadow> shadow;
    std::optional<TextOutline> outline;
};

// The size of a block of text at a given font size, in pixels.
struct TextSize {
    float width = 0;  // the widest line
    float height = 0; // lines * LineHeight
};

class Painter;
class Atlas;
struct AtlasSlot;

// A call back that paints a picture: a non-owning reference to any callable taking the painter, so
// that handing a lambda over costs no allocation. The callable must outlive the call it is given to.
class PaintRef {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, PaintRef>)
        PaintRef(F&& paint) // NOLINT: converts from any callable on purpose
        : object_(const_cast<void*>(static_cast<const void*>(&paint))),
          call_([](void* object, Painter& painter) {
              (*static_cast<std::remove_reference_t<F>*>(object))(painter);
          }) {}
    void operator()(Painter& painter) const { call_(object_, painter); }

private:
    void* object_;
    void (*call_)(void*, Painter&);
};

class Painter {
public:
    // Vertical metrics of the DejaVu Sans face, as fractions of the em size; the same on every backend
    // so that layout does not move between desktop and web.
    static constexpr float kAscent = 0.928f;
    static constexpr float kDescent = 0.236f;
    static constexpr float kLineHeight = kAscent + kDescent;

    virtual ~Painter() = default;

    // Size of the target in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    // Starts a frame: empties the clip, transform and alpha stacks (logging any left unbalanced).
    void BeginFrame();
    // Ends a frame: everything drawn so far reaches the target.
    void EndFrame() { Flush(); }

    // Fills the whole target with the colour, ignoring the clip, the transform and the alpha.
    void Clear(Rgba colour);

    // A rectangle; a positive radius rounds its corners (limited to half the shorter side).
    void FillRect(const Rect& rect, Rgba colour, float radius = 0);
    // A rectangle filled with a linear gradient of two or more stops along its own axis.
    void FillRectGradient(const Rect& rect, GradientAxis axis, std::span<const GradientStop> stops,
                          float radius = 0);
    void FillRectGradient(const Rect& rect, GradientAxis axis, Rgba from, Rgba to, float radius = 0);
    void FillEllipse(Point centre, float radiusX, float radiusY, Rgba colour);
    void FillCircle(Point centre, float radius, Rgba colour) { FillEllipse(centre, radius, radius, colour); }
    // A simple polygon (convex or concave, not self-crossing), in either winding.
    void FillPolygon(std::span<const Point> points, Rgba colour);
    // Lines of the given width (pixels) with flat ends and mitred corners.
    void StrokeLine(Point from, Point to, float width, Rgba colour);
    void StrokePolyline(std::span<const Point> points, float width, Rgba colour, bool closed = false);

    // UTF-8 text; '\n' starts a new line. `position` is the anchor: x at the left, centre or right of
    // each line (TextStyle::align), y as TextStyle::baseline says.
    void DrawText(std::string_view text, Point position, const TextStyle& style);
    // The size DrawText covers at this font size, without shadow or outline and before the transform.
    TextSize MeasureText(std::string_view text, float size, bool bold = false);

    // Clip rectangles nest: each one is transformed by the current transform, bounded to whole pixels
    // (the bounding box, if the transform rotates) and intersected with the one around it.
    void PushClip(const Rect& rect);
    void PopClip();
    // Transforms nest: the new one applies to what is drawn inside it, before the enclosing ones.
    void PushTransform(const Affine& transform);
    // Translate, then rotate and scale about that point: translate * rotate * scale.
    void PushTransform(Point translate, float rotateRadians = 0, Point scale = {1, 1});
    void PopTransform();
    // Alpha factors nest by multiplying. Each shape is faded on its own, so shapes that overlap in a
    // faded group show through each other.
    void PushAlpha(float alpha);
    void PopAlpha();

    // Pictures: what `paint` draws inside `bounds` (in the current units) is drawn once into the
    // backend's atlas and shown again from there as a sprite, with the current transform and alpha.
    // `key` names the picture: everything the painting depends on must go into it. The picture
    // is made at the size it shows at, in steps of a quarter octave, so a slowly growing one is not
    // made anew every frame. Painted directly instead by a backend without an atlas, when there is
    // no room, or while painting a picture.
    struct PictureOptions {
        float detail = 1;    // more (or fewer) pixels than it shows at
        bool opaque = false; // it covers its bounds: drawn at full alpha, a backend may skip blending it
        bool exact = false;  // made at exactly the size it shows at (a backdrop drawn pixel for pixel)
        // Made at this many pixels per unit rather than at the size it shows at: a picture that is
        // turned or stretched a little from frame to frame (the backdrop while the camera shakes)
        // stays the one picture.
        float pixelsPerUnit = 0;
    };
    void DrawPicture(std::uint64_t key, const Rect& bounds, PaintRef paint, PictureOptions options);
    void DrawPicture(std::uint64_t key, const Rect& bounds, PaintRef paint) {
        DrawPicture(key, bounds, paint, {});
    }
    // True while a picture is being painted (a painting may leave out what changes every frame).
    bool PaintingPicture() const { return painting; }
    // True on a backend where a kept picture drawn turned, stretched or faded costs more than
    // filling again the few plain shapes it holds (a canvas rastered in software resamples and
    // fades pictures many times slower than it fills shapes). The drawer then paints such small
    // pictures directly, where that shows the same.
    virtual bool PrefersPlainShapes() const { return false; }
    // True on a backend that copies a picture shown at the very size it was made at many times
    // faster than it resamples one (a canvas rastered in software). A picture that shows upright at
    // the same size frame after frame is then made at exactly that size, so that it is copied.
    virtual bool PrefersExactPictures() const { return false; }
    // Pictures made since the painter was made, for tests and benchmarks.
    std::size_t PicturesPainted() const { return picturesPainted; }

    const Affine& CurrentTransform() const { return transforms.back(); }
    float CurrentAlpha() const { return alphas.back(); }
    // The clip in target pixels, or nothing when drawing is not clipped.
    std::optional<PixelRect> CurrentClip() const;

protected:
    Painter();

    // The backends draw with the current transform, alpha and clip already set up in the state below;
    // the public calls have checked that something can show (alpha above zero, clip not empty).
    virtual void DoClear(Rgba colour) = 0;
    virtual void DoFillRect(const Rect& rect, Rgba colour, float radius) = 0;
    virtual void DoFillRectGradient(const Rect& rect, GradientAxis axis, std::span<const GradientStop> stops,
                                    float radius) = 0;
    virtual void DoFillEllipse(Point centre, float radiusX, float radiusY, Rgba colour) = 0;
    virtual void DoFillPolygon(std::span<const Point> points, Rgba colour) = 0;
    virtual void DoStrokePolyline(std::span<const Point> points, float width, Rgba colour, bool closed) = 0;
    // One line of text, its baseline at baselineY; x is the anchor for style.align.
    virtual void DoDrawTextLine(std::string_view line, float x, float baselineY, const TextStyle& style) = 0;
    virtual float DoMeasureLine(std::string_view line, float size, bool bold) = 0;
    // The clip changed (CurrentClip() tells to what).
    virtual void OnClipChanged() = 0;
    // Hands queued drawing to the target.
    virtual void Flush() {}

    // True when nothing drawn now can show.
    bool Invisible() const;

    // The backend's atlas, or null for one without pictures.
    virtual Atlas* PictureAtlas() { return nullptr; }
    // Painting into a slot of the atlas: the backend draws on that page from now on, the slot and
    // its border cleared to transparent, until EndPicture, which makes the painted pixels ready
    // to be drawn from and returns to the frame's target.
    virtual void BeginPicture(const AtlasSlot& /*slot*/) {}
    virtual void EndPicture(const AtlasSlot& /*slot*/) {}
    // Draws the slot's pixels onto `bounds` (current units) with the current transform and alpha;
    // `opaque`: every pixel of it is, and the alpha is 1.
    virtual void DrawSlot(const AtlasSlot& /*slot*/, const Rect& /*bounds*/, bool /*opaque*/) {}

private:
    struct State {
        std::vector<Affine> transforms;
        std::vector<float> alphas;
        std::vector<PixelRect> clips;
    };
    void PaintSlot(const AtlasSlot& slot, const Rect& bounds, float scale, PaintRef paint);
    // The scale a picture under `key` on `bounds` is made at when it shows at `shown`: the step at or above
    // it, or `shown` itself for one that has shown upright at that size for a few frames on a backend that
    // prefers exact pictures.
    float PictureScale(std::uint64_t key, const Rect& bounds, float shown, const PictureOptions& options);

    // How long each picture has shown at the same upright size: its size and the frames in a row.
    struct SteadySize {
        float shown = 0;
        int frames = 0;
    };
    std::unordered_map<std::uint64_t, SteadySize> steadySizes;

    std::vector<Affine> transforms;
    std::vector<float> alphas;
    std::vector<PixelRect> clips;           // each already intersected with the one before
    std::optional<PixelRect> pictureRegion; // while painting a picture: where drawing may go
    bool painting = false;
    std::size_t picturesPainted = 0;
};

// Splits text at '\n' (a trailing '\r' is dropped from each line).
std::vector<std::string_view> SplitLines(std::string_view text);

} // namespace render
