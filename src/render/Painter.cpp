#include "render/Painter.h"

#include "engine/Log.h"
#include "render/Atlas.h"
#include "render/RenderLog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace render {

Affine Affine::Rotate(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

// A map that flattens the plane has no inverse. It yields a default Affine, so the caller gets no
// sign that the inversion failed.
Affine Affine::Inverse() const {
    const float det = a * d - b * c;
    if (det == 0)
        return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

// The square root of the area factor, one number for maps that stretch unevenly: scales of 2 and 8
// give 4.
float Affine::LengthScale() const {
    return std::sqrt(std::fabs(a * d - b * c));
}

// Succeeds only for an unturned, unmirrored map that shows `local` at width by height pixels, to
// within a hundredth. The result is shifted so that its corner falls on a pixel corner and pixels
// can be copied one to one.
std::optional<Affine> Affine::OnWholePixels(const Rect& local, int width, int height) const {
    const bool atItsSize = b == 0 && c == 0 && std::fabs(a * local.w - static_cast<float>(width)) < 0.01f &&
                           std::fabs(d * local.h - static_cast<float>(height)) < 0.01f;
    if (!atItsSize)
        return std::nullopt;
    const Point corner = Apply({local.x, local.y});
    Affine snapped = *this;
    // A corner at 10.3 moves the map by -0.3; the shift is never more than half a pixel.
    snapped.e += std::round(corner.x) - corner.x;
    snapped.f += std::round(corner.y) - corner.y;
    return snapped;
}

// An empty rectangle is left out altogether, as its position would otherwise stretch the result.
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.Empty())
        return b;
    if (b.Empty())
        return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only touch share no pixel and count as apart.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect CoveredPixels(const Affine& map, const Rect& local) {
    if (map.b != 0 || map.c != 0 || !(map.a > 0) || !(map.d > 0))
        return {};
    const PixelRect reach = PixelBounds(map, local);
    if (reach.Empty())
        return {};
    const Point from = map.Apply({local.x, local.y}), to = map.Apply({local.Right(), local.Bottom()});
    int x0 = static_cast<int>(std::ceil(from.x)), y0 = static_cast<int>(std::ceil(from.y));
    int x1 = static_cast<int>(std::floor(to.x)), y1 = static_cast<int>(std::floor(to.y));
    // Resampled, the pixels next to an edge also take from the clear border around a picture.
    if (x0 != from.x || y0 != from.y || x1 != to.x || y1 != to.y || map.a != 1 || map.d != 1) {
        ++x0, ++y0, --x1, --y1;
    }
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Contains(const PixelRect& outer, const PixelRect& inner) {
    return !outer.Empty() && inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

// All four corners are mapped because under a turn any of them may be the outermost.
PixelRect PixelBounds(const Affine& map, const Rect& local, float grow) {
    const Point corners[4] = {map.Apply({local.x, local.y}), map.Apply({local.Right(), local.y}),
                              map.Apply({local.x, local.Bottom()}),
                              map.Apply({local.Right(), local.Bottom()})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Beyond any target, where whole pixels would no longer fit an int (or not a number).
    constexpr float kFar = 1 << 24;
    // Written as a negated test because comparisons with NaN are false, so a NaN bound ends in the
    // empty result too and never reaches the casts below.
    if (!(x0 > -kFar && y0 > -kFar && x1 < kFar && y1 < kFar))
        return {};
    // Rounded outwards, so partly covered pixels are included: 10.2 to 12.1 grown by 0.5 becomes 9
    // to 13.
    const int left = static_cast<int>(std::floor(x0 - grow)), top = static_cast<int>(std::floor(y0 - grow));
    const int right = static_cast<int>(std::ceil(x1 + grow)), bottom = static_cast<int>(std::ceil(y1 + grow));
    return {left, top, right - left, bottom - top};
}

// The lines are views into `text` and last only as long as it does. There is always at least one:
// empty text gives one empty line, and "a\r\nb\n" gives "a", "b" and an empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

// One base entry sits at the bottom of both stacks and the pops refuse to remove it, so back() is
// valid. The clip stack starts empty, meaning no clip.
Painter::Painter() : transforms{Affine{}}, alphas{1.0f} {}

void Painter::BeginFrame() {
    if (transforms.size() != 1 || alphas.size() != 1 || !clips.empty())
        engine::Log::Error(kRenderLog, "RENDER: a frame ended with pushes left open (transforms " +
                                           std::to_string(transforms.size() - 1) + ", alphas " +
                                           std::to_string(alphas.size() - 1) + ", clips " +
                                           std::to_string(clips.size()) + ")");
    transforms.resize(1);
    transforms[0] = Affine{};
    alphas.assign(1, 1.0f);
    if (Atlas* atlas = PictureAtlas())
        atlas->NextFrame();
    if (!clips.empty()) {
        clips.clear();
        OnClipChanged();
    }
}

// No value means nothing is clipped, which differs from an empty rectangle, where nothing can
// show.
std::optional<PixelRect> Painter::CurrentClip() const {
    if (clips.empty())
        return std::nullopt;
    return clips.back();
}

// Lets the draw calls return early when the current alpha or clip would hide the result anyway.
bool Painter::Invisible() const {
    return alphas.back() <= 0 || (!clips.empty() && clips.back().Empty());
}

void Painter::Clear(Rgba colour) {
    DoClear(colour);
}

void Painter::FillRect(const Rect& rect, Rgba colour, float radius) {
    if (Invisible() || colour.a <= 0 || rect.w <= 0 || rect.h <= 0)
        return;
    // Half the shorter side is the largest radius that fits: a 100 by 20 rectangle asked for 30
    // gets 10.
    DoFillRect(rect, colour, std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2));
}

void Painter::FillRectGradient(const Rect& rect, GradientAxis axis, std::span<const GradientStop> stops,
                               float radius) {
    if (Invisible() || rect.w <= 0 || rect.h <= 0 || stops.empty())
        return;
    radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) / 2);
    // One stop has nothing to blend with, so it becomes a plain fill.
    if (stops.size() == 1) {
        DoFillRect(rect, stops[0].colour, radius);
        return;
    }
    DoFillRectGradient(rect, axis, stops, radius);
}

void Painter::FillRectGradient(const Rect& rect, GradientAxis axis, Rgba from, Rgba to, float radius) {
    // The stops live on the stack for this call only, so the span passed on must not be kept.
    const std::array<GradientStop, 2> stops{GradientStop{0, from}, GradientStop{1, to}};
    FillRectGradient(rect, axis, stops, radius);
}

void Painter::FillEllipse(Point centre, float radiusX, float radiusY, Rgba colour) {
    if (Invisible() || colour.a <= 0 || radiusX <= 0 || radiusY <= 0)
        return;
    DoFillEllipse(centre, radiusX, radiusY, colour);
}

void Painter::FillPolygon(std::span<const Point> points, Rgba colour) {
    if (Invisible() || colour.a <= 0 || points.size() < 3)
        return;
    DoFillPolygon(points, colour);
}

void Painter::StrokeLine(Point from, Point to, float width, Rgba colour) {
    const std::array<Point, 2> points{from, to};
    StrokePolyline(points, width, colour, false);
}

void Painter::StrokePolyline(std::span<const Point> points, float width, Rgba colour, bool closed) {
    if (Invisible() || colour.a <= 0 || width <= 0 || points.size() < 2)
        return;
    // Closing a line of two points would only draw it back over itself, so it is treated as open.
    DoStrokePolyline(points, width, colour, closed && points.size() > 2);
}

void Painter::DrawText(std::string_view text, Point position, const TextStyle& style) {
    if (Invisible() || text.empty() || style.size <= 0)
        return;
    const std::vector<std::string_view> lines = SplitLines(text);
    const float lineHeight = kLineHeight * style.size;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The switch turns the position into the top of the whole block, whichever baseline was asked
    // for.
    float top = position.y;
    switch (style.baseline) {
    case TextBaseline::Top:
        break;
    case TextBaseline::Middle:
        top -= blockHeight / 2;
        break;
    case TextBaseline::Bottom:
        top -= blockHeight;
        break;
    case TextBaseline::Alphabetic:
        // The loop below adds the ascent back, which puts the first line's baseline exactly on
        // position.y.
        top -= kAscent * style.size;
        break;
    }
    // Empty lines draw nothing but still count in i, so a blank line keeps its height.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].empty())
            DoDrawTextLine(lines[i], position.x,
                           top + lineHeight * static_cast<float>(i) + kAscent * style.size, style);
    }
}

// Splits the text as DrawText does, so both agree on the number of lines. The width is that of the
// widest line; the height counts blank lines too.
TextSize Painter::MeasureText(std::string_view text, float size, bool bold) {
    if (text.empty() || size <= 0)
        return {};
    const std::vector<std::string_view> lines = SplitLines(text);
    TextSize result{0, kLineHeight * size * static_cast<float>(lines.size())};
    for (std::string_view line : lines) {
        if (!line.empty())
            result.width = std::max(result.width, DoMeasureLine(line, size, bold));
    }
    return result;
}

// A turned rectangle clips to the upright box around its four mapped corners, since clips are kept
// as whole-pixel rectangles.
void Painter::PushClip(const Rect& rect) {
    const Affine& t = transforms.back();
    const std::array<Point, 4> corners{t.Apply({rect.x, rect.y}), t.Apply({rect.Right(), rect.y}),
                                       t.Apply({rect.x, rect.Bottom()}),
                                       t.Apply({rect.Right(), rect.Bottom()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Pixels whose centres fall inside the rectangle.
    int x0 = static_cast<int>(std::lround(minX)), y0 = static_cast<int>(std::lround(minY));
    // These bounds are one past the last pixel: an edge at 20.4 gives 20, so pixel 20, whose
    // centre is at 20.5, stays out.
    int x1 = static_cast<int>(std::lround(maxX)), y1 = static_cast<int>(std::lround(maxY));
    // While a picture is being painted the limit is its atlas slot, so a clip cannot open onto
    // neighbouring pictures.
    const PixelRect limit = pictureRegion.value_or(PixelRect{0, 0, Width(), Height()});
    x0 = std::max(x0, limit.x);
    y0 = std::max(y0, limit.y);
    x1 = std::min(x1, limit.x + limit.w);
    y1 = std::min(y1, limit.y + limit.h);
    // Cutting by the clip below means an inner clip can only narrow what shows.
    if (!clips.empty()) {
        const PixelRect& outer = clips.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    // Clips that do not meet are still pushed, with no size, so that the matching PopClip removes
    // the right entry.
    clips.push_back({x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)});
    OnClipChanged();
}

void Painter::PopClip() {
    if (clips.empty()) {
        engine::Log::Error(kRenderLog, "RENDER: PopClip without a PushClip");
        return;
    }
    clips.pop_back();
    OnClipChanged();
}

// The new transform goes on the right and so acts first, in the local units of whatever was pushed
// before it.
void Painter::PushTransform(const Affine& transform) {
    transforms.push_back(transforms.back() * transform);
}

// Scales, then turns, then moves, so the translation is not affected by this call's own scale or
// angle.
void Painter::PushTransform(Point translate, float rotateRadians, Point scale) {
    PushTransform(Affine::Translate(translate.x, translate.y) * Affine::Rotate(rotateRadians) *
                  Affine::Scale(scale.x, scale.y));
}

void Painter::PopTransform() {
    if (transforms.size() == 1) {
        engine::Log::Error(kRenderLog, "RENDER: PopTransform without a PushTransform");
        return;
    }
    transforms.pop_back();
}

void Painter::PushAlpha(float alpha) {
    // Alphas multiply: 0.5 inside 0.5 gives 0.25. The clamp keeps an inner push from making things
    // more solid than the outer one allows.
    alphas.push_back(alphas.back() * std::clamp(alpha, 0.0f, 1.0f));
}

void Painter::DrawPicture(std::uint64_t key, const Rect& bounds, PaintRef paint, PictureOptions options) {
    if (Invisible() || bounds.w <= 0 || bounds.h <= 0)
        return;
    Atlas* atlas = PictureAtlas();
    // Pixels per local unit, either fixed by the caller or taken from the current transform.
    const float shown =
        options.pixelsPerUnit > 0 ? options.pixelsPerUnit : CurrentTransform().LengthScale() * options.detail;
    // Painted straight to the target when there is no atlas, when another picture is already being
    // painted into its slot, or when the scale is zero, infinite or NaN. Writing !(shown > 0) is
    // what catches NaN.
    if (!atlas || painting || !(shown > 0) || !std::isfinite(shown)) {
        paint(*this);
        return;
    }
    const float scale = PictureScale(key, bounds, shown, options);
    // The small slack stops rounding noise from adding a pixel: 64.0002 gives 64, not 65.
    const int w = static_cast<int>(std::ceil(bounds.w * scale - 1e-3f));
    const int h = static_cast<int>(std::ceil(bounds.h * scale - 1e-3f));
    // Scale and bounds are part of the key, so one picture at two sizes takes two slots.
    const std::uint64_t fullKey = KeyMaker(key).Add(scale).Add(bounds).Key();
    const AtlasSlot* found = atlas->Find(fullKey);
    AtlasSlot slot;
    if (found) {
        slot = *found;
    } else if (auto made = atlas->Allocate(fullKey, w, h)) {
        slot = *made;
        // A new slot has to be painted before it is drawn from; one that was found already holds
        // the picture.
        PaintSlot(slot, bounds, scale, paint);
    } else {
        // No room was given in the atlas, so the picture is painted directly this time and not
        // stored.
        paint(*this);
        return;
    }
    // The size comes from the slot and not from `bounds`, because the slot was rounded up to whole
    // pixels. Ten units at scale 1.25 need 12.5 pixels; a slot 13 wide is drawn 10.4 units wide,
    // which keeps the picture's scale true.
    DrawSlot(slot,
             {bounds.x, bounds.y, static_cast<float>(slot.w) / scale, static_cast<float>(slot.h) / scale},
             options.opaque && CurrentAlpha() >= 1);
}

namespace {

// Scaled alike along both axes and not turned: a picture made at its scale is a plain copy.
bool Upright(const Affine& t) {
    // Any turn rules the map out, while the two scales may differ by a little float noise. A
    // mirrored map fails on the sign.
    return t.b == 0 && t.c == 0 && t.a > 0 && std::fabs(t.a - t.d) <= 1e-5f * t.a;
}

// Frames a picture must show at one size before it is made at that size: a picture that grows or
// shrinks keeps to its steps rather than being made anew every frame.
constexpr int kSteadyFrames = 3;

} // namespace

float Painter::PictureScale(std::uint64_t key, const Rect& bounds, float shown,
                            const PictureOptions& options) {
    // The caller has settled the size, so it is used as it is.
    if (options.exact || options.pixelsPerUnit > 0)
        return shown;
    // In quarter octaves: the picture is made at the step at or above the one it shows at.
    const float stepped = std::exp2(std::ceil(std::log2(shown) * 4) / 4);
    // Showing at 1.3 gives the step 2^0.5, about 1.41, so a stored picture is scaled down and not
    // up. An exact size pays off only where the picture can be copied unturned at full detail;
    // otherwise the step is kept.
    if (!PrefersExactPictures() || options.detail != 1 || !Upright(CurrentTransform()))
        return stepped;
    if (steadySizes.size() > 8192)
        steadySizes.clear(); // pictures come and go; a few frames of steps after this is all it costs
    // The scale is left out of this key, so the count follows one picture through its changes of
    // size.
    SteadySize& steady = steadySizes[KeyMaker(key).Add(bounds).Key()];
    // Any change of size starts the count again at 0. Calls at one size then count 0, 1, 2, 3, and
    // the fourth is the first to get the exact size.
    steady.frames = steady.shown == shown ? steady.frames + 1 : 0;
    steady.shown = shown;
    return steady.frames >= kSteadyFrames ? shown : stepped;
}

void Painter::PaintSlot(const AtlasSlot& slot, const Rect& bounds, float scale, PaintRef paint) {
    State saved{std::move(transforms), std::move(alphas), std::move(clips)};
    const PixelRect region{slot.x, slot.y, slot.w, slot.h};
    transforms = {Affine::Translate(static_cast<float>(slot.x), static_cast<float>(slot.y)) *
                  Affine::Scale(scale, scale) * Affine::Translate(-bounds.x, -bounds.y)};
    alphas = {1.0f};
    clips = {region};
    pictureRegion = region;
    painting = true;
    BeginPicture(slot);
    OnClipChanged();
    paint(*this);
    if (transforms.size() != 1 || alphas.size() != 1 || clips.size() != 1)
        engine::Log::Error(kRenderLog, "RENDER: a picture was painted with pushes left open");
    EndPicture(slot);
    painting = false;
    pictureRegion.reset();
    transforms = std::move(saved.transforms);
    alphas = std::move(saved.alphas);
    clips = std::move(saved.clips);
    OnClipChanged();
    ++picturesPainted;
}

void Painter::PopAlpha() {
    if (alphas.size() == 1) {
        engine::Log::Error(kRenderLog, "RENDER: PopAlpha without a PushAlpha");
        return;
    }
    alphas.pop_back();
}

} // namespace render
