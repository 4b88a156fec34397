#include "platform/web/CanvasPainter.h"

#include "engine/Log.h"
#include "render/RenderLog.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <vector>

// The context lives in Module.tvCtx. The clip is one saved context state holding the current clip
// rectangle (in canvas pixels), so changing it is a restore and a save; the transform and alpha are
// set before a shape whenever they changed. A frame's commands reach the frame's canvas when the
// frame ends, so its clip is only ever set then; a picture's clip is set while it is painted.

EM_JS(int, tv_canvas_open, (const char* selector), {
    var canvas = document.querySelector(UTF8ToString(selector)) || Module["canvas"];
    if (!canvas || !canvas.getContext)
        return 0;
    var ctx = canvas.getContext("2d");
    if (!ctx)
        return 0;
    Module.tvCanvas = canvas;
    Module.tvCtx = ctx;
    Module.tvClip = null;
    Module.tvColour = function(r, g, b, a) {
        function byte(v) {
            return Math.round(Math.min(Math.max(v, 0), 1) * 255);
        }
        return "rgba(" + byte(r) + "," + byte(g) + "," + byte(b) + "," + Math.min(Math.max(a, 0), 1) + ")";
    };
    Module.tvFont = function(size, bold) {
        return (bold ? "bold " : "") + size +
               "px 'DejaVu Sans', Verdana, 'Helvetica Neue', Arial, sans-serif";
    };
    Module.tvRoundRect = function(ctx, x, y, w, h, r) {
        ctx.beginPath();
        if (r <= 0) {
            ctx.rect(x, y, w, h);
            return;
        }
        ctx.moveTo(x + r, y);
        ctx.arcTo(x + w, y, x + w, y + h, r);
        ctx.arcTo(x + w, y + h, x, y + h, r);
        ctx.arcTo(x, y + h, x, y, r);
        ctx.arcTo(x, y, x + w, y, r);
        ctx.closePath();
    };
    Module.tvApplyClip = function() {
        var ctx = Module.tvCtx;
        var c = Module.tvClip;
        if (!c)
            return;
        ctx.save();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.beginPath();
        ctx.rect(c[0], c[1], c[2], c[3]);
        ctx.clip();
    };
    return 1;
});

EM_JS(int, tv_canvas_width, (), { return Module.tvCanvas ? Module.tvCanvas.width : 0; });
EM_JS(int, tv_canvas_height, (), { return Module.tvCanvas ? Module.tvCanvas.height : 0; });

EM_JS(void, tv_set_state, (float a, float b, float c, float d, float e, float f, float alpha), {
    Module.tvCtx.setTransform(a, b, c, d, e, f);
    Module.tvCtx.globalAlpha = alpha;
});

EM_JS(void, tv_set_clip, (int clipped, int x, int y, int w, int h), {
    if (Module.tvClip)
        Module.tvCtx.restore();
    Module.tvClip = clipped ? [ x, y, w, h ] : null;
    Module.tvApplyClip();
});

// Within the clip, the pixels are made transparent, then filled with the colour unless it is clear.
EM_JS(void, tv_clear, (float r, float g, float b, float a), {
    var ctx = Module.tvCtx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    if (a > 0) {
        ctx.fillStyle = Module.tvColour(r, g, b, a);
        ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    }
});

EM_JS(void, tv_fill_rect,
      (float x, float y, float w, float h, float radius, float r, float g, float b, float a), {
          var ctx = Module.tvCtx;
          ctx.fillStyle = Module.tvColour(r, g, b, a);
          if (radius <= 0) {
              ctx.fillRect(x, y, w, h);
              return;
          }
          Module.tvRoundRect(ctx, x, y, w, h, radius);
          ctx.fill();
      });

// stops: offset, r, g, b, a for each stop.
EM_JS(void, tv_fill_rect_gradient,
      (float x, float y, float w, float h, float radius, int vertical, const float* stops, int count), {
          var ctx = Module.tvCtx;
          var gradient =
              vertical ? ctx.createLinearGradient(x, y, x, y + h) : ctx.createLinearGradient(x, y, x + w, y);
          var s = HEAPF32.subarray(stops >> 2, (stops >> 2) + count * 5);
          for (var i = 0; i < count; i++) {
              var o = Math.min(Math.max(s[i * 5], 0), 1);
              gradient.addColorStop(o,
                                    Module.tvColour(s[i * 5 + 1], s[i * 5 + 2], s[i * 5 + 3], s[i * 5 + 4]));
          }
          ctx.fillStyle = gradient;
          Module.tvRoundRect(ctx, x, y, w, h, radius);
          ctx.fill();
      });

EM_JS(void, tv_fill_ellipse, (float cx, float cy, float rx, float ry, float r, float g, float b, float a), {
    var ctx = Module.tvCtx;
    ctx.fillStyle = Module.tvColour(r, g, b, a);
    ctx.beginPath();
    ctx.ellipse(cx, cy, rx, ry, 0, 0, 2 * Math.PI);
    ctx.fill();
});

// points: x, y for each point.
EM_JS(void, tv_path, (const float* points, int count, int closed), {
    var ctx = Module.tvCtx;
    var p = HEAPF32.subarray(points >> 2, (points >> 2) + count * 2);
    ctx.beginPath();
    ctx.moveTo(p[0], p[1]);
    for (var i = 1; i < count; i++)
        ctx.lineTo(p[i * 2], p[i * 2 + 1]);
    if (closed)
        ctx.closePath();
});

EM_JS(void, tv_fill_path, (float r, float g, float b, float a), {
    Module.tvCtx.fillStyle = Module.tvColour(r, g, b, a);
    Module.tvCtx.fill();
});

EM_JS(void, tv_stroke_path, (float width, float r, float g, float b, float a), {
    var ctx = Module.tvCtx;
    ctx.strokeStyle = Module.tvColour(r, g, b, a);
    ctx.lineWidth = width;
    ctx.lineCap = "butt";
    ctx.lineJoin = "miter";
    ctx.miterLimit = 4;
    ctx.stroke();
});

// style: size, bold, align (0 left, 1 centre, 2 right), colour r g b a, shadow (on, dx, dy, r g b a),
// outline (on, width, r g b a): 20 numbers.
EM_JS(void, tv_text, (const char* text, float x, float y, const float* style), {
    var ctx = Module.tvCtx;
    var s = HEAPF32.subarray(style >> 2, (style >> 2) + 20);
    var line = UTF8ToString(text);
    ctx.font = Module.tvFont(s[0], s[1] > 0);
    ctx.textAlign = s[2] == 1 ? "center" : (s[2] == 2 ? "right" : "left");
    ctx.textBaseline = "alphabetic";
    var outlined = s[14] > 0;
    if (outlined) {
        ctx.lineWidth = 2 * s[15];
        ctx.lineJoin = "round";
    }
    if (s[7] > 0 && s[13] > 0) {
        var shadow = Module.tvColour(s[10], s[11], s[12], s[13]);
        if (outlined) {
            ctx.strokeStyle = shadow;
            ctx.strokeText(line, x + s[8], y + s[9]);
        }
        ctx.fillStyle = shadow;
        ctx.fillText(line, x + s[8], y + s[9]);
    }
    if (outlined && s[19] > 0) {
        ctx.strokeStyle = Module.tvColour(s[16], s[17], s[18], s[19]);
        ctx.strokeText(line, x, y);
    }
    if (s[6] > 0) {
        ctx.fillStyle = Module.tvColour(s[3], s[4], s[5], s[6]);
        ctx.fillText(line, x, y);
    }
});

// Pages of the atlas: offscreen canvases in Module.tvPages. While a picture is painted, the context
// in use is the page's, and the frame's context and clip wait in Module.tvFrame.
EM_JS(int, tv_page_create, (int index, int w, int h), {
    var canvas = document.createElement("canvas");
    canvas.width = w;
    canvas.height = h;
    var ctx = canvas.getContext("2d");
    if (!ctx)
        return 0;
    Module.tvPages = Module.tvPages || [];
    Module.tvPages[index] = {canvas : canvas, ctx : ctx};
    return 1;
});

EM_JS(void, tv_page_clear, (int index), {
    var page = Module.tvPages[index];
    page.ctx.setTransform(1, 0, 0, 1, 0, 0);
    page.ctx.clearRect(0, 0, page.canvas.width, page.canvas.height);
});

EM_JS(void, tv_page_destroy, (int index), {
    var page = Module.tvPages[index];
    if (page) {
        page.canvas.width = 0; // gives its pixels back at once
        page.canvas.height = 0;
    }
    Module.tvPages[index] = null;
});

EM_JS(void, tv_begin_picture, (int index, int x, int y, int w, int h), {
    Module.tvFrame = {ctx : Module.tvCtx, clip : Module.tvClip};
    var ctx = Module.tvPages[index].ctx;
    Module.tvCtx = ctx;
    Module.tvClip = null;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.clearRect(x, y, w, h);
});

EM_JS(void, tv_end_picture, (), {
    if (Module.tvClip)
        Module.tvCtx.restore();
    Module.tvCtx = Module.tvFrame.ctx;
    Module.tvClip = Module.tvFrame.clip;
});

EM_JS(void, tv_draw_page,
      (int index, float sx, float sy, float sw, float sh, float dx, float dy, float dw, float dh),
      { Module.tvCtx.drawImage(Module.tvPages[index].canvas, sx, sy, sw, sh, dx, dy, dw, dh); });

EM_JS(float, tv_measure, (const char* text, float size, int bold), {
    var ctx = Module.tvCtx;
    ctx.font = Module.tvFont(size, bold);
    return ctx.measureText(UTF8ToString(text)).width;
});

namespace render {

namespace {

// Pages a quarter of the usual size, as many more of them: a canvas painted on while a draw from it
// waits to be rastered is copied whole first (the draw must see its earlier pixels), and a small
// page is a small copy. The frame's draws now wait until every picture of the frame is painted, so
// that happens only across frames, if ever; small pages also empty in smaller steps.
AtlasLimits CanvasAtlasLimits() {
    AtlasLimits limits;
    limits.pageSize = 512;
    limits.sharedPages = 32;
    return limits;
}

} // namespace

CanvasPainter::CanvasPainter(const std::string& canvasSelector) : atlas(*this, CanvasAtlasLimits()) {
    ready = tv_canvas_open(canvasSelector.c_str()) != 0;
    if (!ready)
        engine::Log::Error(kRenderLog, "RENDER: no canvas with a 2D context for \"" + canvasSelector +
                                           "\"; nothing is drawn");
}

bool CanvasPainter::CreatePage(int index, int width, int height) {
    return tv_page_create(index, width, height) != 0;
}

void CanvasPainter::ClearPage(int index) {
    tv_page_clear(index);
}

void CanvasPainter::DestroyPage(int index) {
    tv_page_destroy(index);
}

void CanvasPainter::BeginPicture(const AtlasSlot& slot) {
    ForgetState();
    slotSerials.Painted(slot);
    tv_begin_picture(slot.page, slot.x - Atlas::kBorder, slot.y - Atlas::kBorder, slot.w + 2 * Atlas::kBorder,
                     slot.h + 2 * Atlas::kBorder);
}

void CanvasPainter::EndPicture(const AtlasSlot&) {
    ForgetState();
    tv_end_picture();
}

void CanvasPainter::DrawSlot(const AtlasSlot& slot, const Rect& bounds, bool opaque) {
    if (!ready)
        return;
    // Shown upright at the size it was made at, it lands on whole pixels and is copied.
    const Affine& t = CurrentTransform();
    const Affine placed = t.OnWholePixels(bounds, slot.w, slot.h).value_or(t);
    Command command = Make(Kind::Slot);
    command.state = {placed.a, placed.b, placed.c, placed.d, placed.e, placed.f, CurrentAlpha()};
    command.values = {static_cast<float>(slot.page),
                      static_cast<float>(slot.x),
                      static_cast<float>(slot.y),
                      static_cast<float>(slot.w),
                      static_cast<float>(slot.h),
                      bounds.x,
                      bounds.y,
                      bounds.w,
                      bounds.h};
    command.serial = slotSerials.Of(slot);
    if (opaque && CurrentAlpha() >= 1)
        command.covers = CoveredPixels(placed, bounds);
    Submit(command, bounds, 1);
}

int CanvasPainter::Width() const {
    return ready ? tv_canvas_width() : 0;
}
int CanvasPainter::Height() const {
    return ready ? tv_canvas_height() : 0;
}

void CanvasPainter::ApplyState(const Affine& t) {
    ApplyState({t.a, t.b, t.c, t.d, t.e, t.f, CurrentAlpha()});
}

void CanvasPainter::ApplyState(const std::array<float, 7>& state) {
    if (sentState == state)
        return;
    tv_set_state(state[0], state[1], state[2], state[3], state[4], state[5], state[6]);
    sentState = state;
}

CanvasPainter::Command CanvasPainter::Make(Kind kind, Rgba colour) {
    Command command;
    command.kind = kind;
    const Affine& t = CurrentTransform();
    command.state = {t.a, t.b, t.c, t.d, t.e, t.f, CurrentAlpha()};
    if (const std::optional<PixelRect> clip = CurrentClip()) {
        command.clipped = true;
        command.clip = *clip;
    }
    command.colour = colour;
    command.first = static_cast<std::uint32_t>(frame.numbers.size());
    command.textAt = static_cast<std::uint32_t>(frame.texts.size());
    return command;
}

std::uint32_t CanvasPainter::Keep(std::span<const float> values) {
    frame.numbers.insert(frame.numbers.end(), values.begin(), values.end());
    return static_cast<std::uint32_t>(values.size());
}

namespace {

Affine StateTransform(const std::array<float, 7>& s) {
    return {s[0], s[1], s[2], s[3], s[4], s[5]};
}

// The box of a list of points (x, y, x, y...).
Rect PointsBox(std::span<const float> xy) {
    float x0 = xy[0], x1 = xy[0], y0 = xy[1], y1 = xy[1];
    for (std::size_t i = 2; i + 1 < xy.size(); i += 2) {
        x0 = std::min(x0, xy[i]);
        x1 = std::max(x1, xy[i]);
        y0 = std::min(y0, xy[i + 1]);
        y1 = std::max(y1, xy[i + 1]);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void CanvasPainter::Submit(Command& command, const Rect& local, float grow) {
    if (PaintingPicture()) {
        Issue(frame, command);
        frame.numbers.resize(command.first);
        frame.texts.resize(command.textAt);
        return;
    }
    command.box = command.kind == Kind::Clear ? PixelRect{0, 0, Width(), Height()}
                                              : PixelBounds(StateTransform(command.state), local, grow + 2);
    if (command.clipped)
        command.box = Intersection(command.box, command.clip);
    if (command.box.Empty()) {
        frame.numbers.resize(command.first);
        frame.texts.resize(command.textAt);
        return;
    }
    frame.commands.push_back(command);
}

void CanvasPainter::Issue(const Record& record, const Command& c) {
    const auto& v = c.values;
    const Rgba& k = c.colour;
    const float* data = record.numbers.data() + c.first;
    switch (c.kind) {
    case Kind::Clear:
        ForgetState();
        tv_clear(k.r, k.g, k.b, k.a);
        return;
    case Kind::Rect:
        ApplyState(c.state);
        tv_fill_rect(v[0], v[1], v[2], v[3], v[4], k.r, k.g, k.b, k.a);
        return;
    case Kind::Gradient:
        ApplyState(c.state);
        tv_fill_rect_gradient(v[0], v[1], v[2], v[3], v[4], v[5] > 0 ? 1 : 0, data,
                              static_cast<int>(c.count / 5));
        return;
    case Kind::Ellipse:
        ApplyState(c.state);
        tv_fill_ellipse(v[0], v[1], v[2], v[3], k.r, k.g, k.b, k.a);
        return;
    case Kind::Polygon:
        ApplyState(c.state);
        tv_path(data, static_cast<int>(c.count / 2), 1);
        tv_fill_path(k.r, k.g, k.b, k.a);
        return;
    case Kind::Stroke:
        ApplyState(c.state);
        tv_path(data, static_cast<int>(c.count / 2), v[1] > 0 ? 1 : 0);
        tv_stroke_path(v[0], k.r, k.g, k.b, k.a);
        return;
    case Kind::Text:
        ApplyState(c.state);
        tv_text(record.texts.data() + c.textAt, v[0], v[1], data);
        return;
    case Kind::Slot:
        ApplyState(c.state);
        tv_draw_page(static_cast<int>(v[0]), v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
        return;
    }
}

std::uint64_t CanvasPainter::Hash(const Record& record, const Command& c) {
    KeyMaker key;
    key.Add(c.kind).Add(c.state).Add(c.clipped).Add(c.values).Add(c.colour).Add(c.serial);
    if (c.clipped)
        key.Add(c.clip);
    key.Bytes(record.numbers.data() + c.first, c.count * sizeof(float));
    key.Bytes(record.texts.data() + c.textAt, c.textSize);
    return key.Key();
}

void CanvasPainter::Flush() {
    if (ready)
        DrawDamage(frame);
    std::swap(frame, lastFrame);
    frame.Clear();
    ForgetState();
}

void CanvasPainter::RedrawLastFrameWhole() {
    if (!ready)
        return;
    damage.Invalidate();
    DrawDamage(lastFrame);
    ForgetState();
}

void CanvasPainter::DrawDamage(const Record& record) {
    damage.Begin(Width(), Height());
    for (const Command& command : record.commands)
        damage.Add(command.box, Hash(record, command));
    const std::vector<PixelRect>& rects = damage.End();
    std::optional<PixelRect> clipSent;
    auto clipTo = [&](std::optional<PixelRect> clip) {
        if (clip == clipSent)
            return;
        if (clip)
            tv_set_clip(1, clip->x, clip->y, clip->w, clip->h);
        else
            tv_set_clip(0, 0, 0, 0, 0);
        clipSent = clip;
        ForgetState();
    };
    const bool whole = damage.Whole();
    for (const PixelRect& rect : rects) {
        // Each rectangle is drawn afresh, as the whole canvas is: from transparent pixels, unless
        // an opaque picture (the backdrop) hides it whole, when drawing starts with that picture.
        clipTo(whole ? std::nullopt : std::optional(rect));
        const std::optional<std::size_t> cover = LastCover(record, rect);
        if (!cover) {
            tv_clear(0, 0, 0, 0);
            ForgetState();
        }
        for (std::size_t i = cover.value_or(0); i < record.commands.size(); ++i) {
            const Command& command = record.commands[i];
            if (Intersection(command.box, rect).Empty())
                continue;
            if (command.clipped)
                clipTo(Intersection(command.clip, rect));
            else
                clipTo(whole ? std::nullopt : std::optional(rect));
            Issue(record, command);
        }
    }
    clipTo(std::nullopt);
}

std::optional<std::size_t> CanvasPainter::LastCover(const Record& record, const PixelRect& rect) {
    for (std::size_t i = record.commands.size(); i-- > 0;) {
        const Command& command = record.commands[i];
        if (Contains(command.covers, rect) && (!command.clipped || Contains(command.clip, rect)))
            return i;
    }
    return std::nullopt;
}

void CanvasPainter::DoClear(Rgba colour) {
    if (!ready)
        return;
    Command command = Make(Kind::Clear, colour);
    command.clipped = false; // the whole canvas, whatever the clip
    Submit(command, {}, 0);
}

void CanvasPainter::DoFillRect(const Rect& rect, Rgba colour, float radius) {
    if (!ready)
        return;
    Command command = Make(Kind::Rect, colour);
    command.values = {rect.x, rect.y, rect.w, rect.h, radius};
    Submit(command, rect, 0);
}

void CanvasPainter::DoFillRectGradient(const Rect& rect, GradientAxis axis,
                                       std::span<const GradientStop> stops, float radius) {
    if (!ready)
        return;
    Command command = Make(Kind::Gradient);
    command.values = {rect.x, rect.y, rect.w, rect.h, radius, axis == GradientAxis::Vertical ? 1.0f : 0.0f};
    for (const GradientStop& stop : stops) {
        const float packed[5] = {stop.offset, stop.colour.r, stop.colour.g, stop.colour.b, stop.colour.a};
        command.count += Keep(packed);
    }
    Submit(command, rect, 0);
}

void CanvasPainter::DoFillEllipse(Point centre, float radiusX, float radiusY, Rgba colour) {
    if (!ready)
        return;
    Command command = Make(Kind::Ellipse, colour);
    command.values = {centre.x, centre.y, radiusX, radiusY};
    Submit(command, {centre.x - radiusX, centre.y - radiusY, 2 * radiusX, 2 * radiusY}, 0);
}

void CanvasPainter::DoFillPolygon(std::span<const Point> points, Rgba colour) {
    if (!ready)
        return;
    static_assert(sizeof(Point) == 2 * sizeof(float));
    Command command = Make(Kind::Polygon, colour);
    command.count = Keep({&points[0].x, points.size() * 2});
    Submit(command, PointsBox({frame.numbers.data() + command.first, command.count}), 0);
}

void CanvasPainter::DoStrokePolyline(std::span<const Point> points, float width, Rgba colour, bool closed) {
    if (!ready)
        return;
    Command command = Make(Kind::Stroke, colour);
    command.values = {width, closed ? 1.0f : 0.0f};
    command.count = Keep({&points[0].x, points.size() * 2});
    // Mitred corners reach up to twice the width from the line (the canvas' mitre limit is 4).
    const Rect line = PointsBox({frame.numbers.data() + command.first, command.count});
    Submit(command, {line.x - 2 * width, line.y - 2 * width, line.w + 4 * width, line.h + 4 * width}, 0);
}

void CanvasPainter::DrawLineDirect(std::string_view line, float x, float baselineY, const TextStyle& style) {
    const TextShadow shadow = style.shadow.value_or(TextShadow{{0, 0}, {0, 0, 0, 0}});
    const TextOutline outline = style.outline.value_or(TextOutline{0, {0, 0, 0, 0}});
    const float align = style.align == TextAlign::Centre  ? 1.0f
                        : style.align == TextAlign::Right ? 2.0f
                                                          : 0.0f;
    const float packed[20] = {style.size,
                              style.bold ? 1.0f : 0.0f,
                              align,
                              style.colour.r,
                              style.colour.g,
                              style.colour.b,
                              style.colour.a,
                              style.shadow ? 1.0f : 0.0f,
                              shadow.offset.x,
                              shadow.offset.y,
                              shadow.colour.r,
                              shadow.colour.g,
                              shadow.colour.b,
                              shadow.colour.a,
                              style.outline && outline.width > 0 ? 1.0f : 0.0f,
                              outline.width,
                              outline.colour.r,
                              outline.colour.g,
                              outline.colour.b,
                              outline.colour.a};
    Command command = Make(Kind::Text, style.colour);
    command.values = {x, baselineY};
    command.count = Keep(packed);
    frame.texts.append(line);
    frame.texts.push_back('\0');
    command.textSize = static_cast<std::uint32_t>(line.size());
    // Glyphs may reach a little past their advance and the font's ascent.
    Submit(command, LineBounds(line, x, baselineY, style), 0.25f * style.size);
}

float CanvasPainter::LineWidth(std::string_view line, float size, bool bold) {
    const std::uint64_t key = KeyMaker().Text(line).Add(size).Add(bold).Key();
    if (auto found = widths.find(key); found != widths.end())
        return found->second;
    if (widths.size() > 4096)
        widths.clear(); // values come and go; measuring again now and then is cheap
    const float width = DoMeasureLine(line, size, bold);
    widths.emplace(key, width);
    return width;
}

float CanvasPainter::LineLeft(std::string_view line, float x, const TextStyle& style) {
    const float width = LineWidth(line, style.size, style.bold);
    if (style.align == TextAlign::Centre)
        return x - width / 2;
    if (style.align == TextAlign::Right)
        return x - width;
    return x;
}

Rect CanvasPainter::LineBounds(std::string_view line, float x, float baselineY, const TextStyle& style) {
    const float width = LineWidth(line, style.size, style.bold);
    const float reach = (style.outline ? style.outline->width : 0) + 2;
    const float left = LineLeft(line, x, style);
    Rect bounds{left - reach, baselineY - kAscent * style.size - reach, width + 2 * reach,
                kLineHeight * style.size + 2 * reach};
    if (style.shadow) {
        const Point d = style.shadow->offset;
        bounds = {std::min(bounds.x, bounds.x + d.x), std::min(bounds.y, bounds.y + d.y),
                  bounds.w + std::fabs(d.x), bounds.h + std::fabs(d.y)};
    }
    return bounds;
}

void CanvasPainter::DoDrawTextLine(std::string_view line, float x, float baselineY, const TextStyle& style) {
    if (!ready)
        return;
    // The fill's alpha is left out of the picture and applied when it is drawn, so a line that
    // fades in and out is not painted again for every step of the fade.
    const float fade = style.colour.a;
    if (PaintingPicture() || fade <= 0) {
        DrawLineDirect(line, x, baselineY, style);
        return;
    }
    TextStyle solid = style;
    solid.colour.a = 1;
    if (solid.shadow)
        solid.shadow->colour.a = std::min(1.0f, solid.shadow->colour.a / fade);
    if (solid.outline)
        solid.outline->colour.a = std::min(1.0f, solid.outline->colour.a / fade);
    const float left = LineLeft(line, x, style);
    const Rect bounds = LineBounds(line, x, baselineY, solid);
    KeyMaker key;
    key.Text("line").Text(line).Add(x - left).Add(solid.size).Add(solid.bold).Add(solid.colour);
    if (solid.shadow)
        key.Add(solid.shadow->offset).Add(solid.shadow->colour);
    if (solid.outline)
        key.Add(solid.outline->width).Add(solid.outline->colour);
    // Keyed relative to its anchor, so the same line anywhere is the same picture.
    PushTransform(Affine::Translate(x, baselineY));
    PushAlpha(fade);
    const Rect local{bounds.x - x, bounds.y - baselineY, bounds.w, bounds.h};
    DrawPicture(key.Key(), local, [&](Painter&) { DrawLineDirect(line, 0, 0, solid); });
    PopAlpha();
    PopTransform();
}

float CanvasPainter::DoMeasureLine(std::string_view line, float size, bool bold) {
    if (!ready)
        return 0;
    text.assign(line);
    return tv_measure(text.c_str(), size, bold ? 1 : 0);
}

void CanvasPainter::OnClipChanged() {
    // The frame's own clips go with its commands; only a picture being painted is clipped now.
    if (!ready || !PaintingPicture())
        return;
    ForgetState();
    const std::optional<PixelRect> clip = CurrentClip();
    if (clip)
        tv_set_clip(1, clip->x, clip->y, clip->w, clip->h);
    else
        tv_set_clip(0, 0, 0, 0, 0);
}

} // namespace render
