#include "platform/desktop/SdlPainter.h"

#include "engine/Log.h"
#include "render/RenderLog.h"

#include <SDL.h>
#include <png.h>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

namespace render {
namespace {

static_assert(sizeof(MeshColour) == sizeof(SDL_Color));
// Vertices are hashed as they lie in memory: no padding may hold stray bytes.
static_assert(sizeof(MeshVertex) == 5 * sizeof(float));

// A frame changed in more than this share of the window is drawn whole, straight to the window.
constexpr float kMostKeptShare = 0.3f;
// Quiet frames in a row (changed in places only) before the kept frame is made again.
constexpr int kQuietFramesToKeep = 3;

// Pixel sizes for text: exact up to 48, then in steps of 4 so a text that grows in an animation
// does not render a new texture every frame (the quad is scaled by at most 4%).
int TextPixelSize(float ideal) {
    const int size = static_cast<int>(std::lround(ideal));
    return size <= 48 ? std::max(size, 1) : (size + 2) / 4 * 4;
}

} // namespace

Rgba Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return {0, 0, 0, 0};
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

SdlPainter::SdlPainter(SDL_Renderer* renderer_, const FontFiles& fonts)
    : SdlPainter(renderer_, nullptr, fonts) {}

SdlPainter::SdlPainter(SDL_Renderer* renderer_, SDL_Surface* surface_, const FontFiles& fonts)
    : renderer(renderer_), surface(surface_), texts(std::make_unique<SdlTextCache>(fonts)), atlas(*this) {
    SDL_RendererInfo info{};
    damageOn = !surface && SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    batch.plainU = batch.plainV = 0.5f;
    for (Record* record : {&frame, &lastFrame})
        record->mesh.plainU = record->mesh.plainV = 0.5f;
}

std::unique_ptr<SdlPainter> SdlPainter::CreateOffscreen(int width, int height, const FontFiles& fonts) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        engine::Log::Error(kRenderLog,
                           std::string("RENDER: cannot make an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    if (!software) {
        engine::Log::Error(kRenderLog,
                           std::string("RENDER: cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    return std::unique_ptr<SdlPainter>(new SdlPainter(software, target, fonts));
}

SdlPainter::~SdlPainter() {
    FreeRecord(frame);
    FreeRecord(lastFrame);
    if (frameTexture)
        SDL_DestroyTexture(frameTexture);
    for (PageTexture& page : pages)
        if (page.texture)
            SDL_DestroyTexture(page.texture);
    if (surface) {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

int SdlPainter::Width() const {
    if (surface)
        return surface->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlPainter::Height() const {
    if (surface)
        return surface->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

std::span<const Point> SdlPainter::ToTarget(std::span<const Point> points) {
    const Affine& t = CurrentTransform();
    transformed.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        transformed[i] = t.Apply(points[i]);
    return transformed;
}

void SdlPainter::FillLocalConvex(std::span<const Point> local, const Shade& shade) {
    BeginShape(-1).FillConvex(ToTarget(local), shade);
    EndShape();
}

void SdlPainter::DoClear(Rgba colour) {
    const MeshColour c = ToMeshColour(colour);
    if (PaintingPicture()) {
        SubmitBatch();
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer);
        return;
    }
    Draw draw = NewDraw(Draw::Kind::Clear);
    draw.clipped = false; // the whole target, whatever the clip
    draw.colour = c;
    frame.draws.push_back(draw);
}

void SdlPainter::DoFillRect(const Rect& rect, Rgba colour, float radius) {
    Shade shade;
    shade.solid = colour;
    shade.alpha = CurrentAlpha();
    FillLocalConvex(RoundedRectPoints(rect, radius, CurrentTransform().LengthScale()), shade);
}

void SdlPainter::DoFillRectGradient(const Rect& rect, GradientAxis axis, std::span<const GradientStop> stops,
                                    float radius) {
    // The offset is linear in the rectangle's own coordinates, whatever the transform does to them.
    const Affine inverse = CurrentTransform().Inverse();
    Shade shade;
    shade.stops = stops;
    shade.alpha = CurrentAlpha();
    if (axis == GradientAxis::Vertical) {
        shade.dx = inverse.b / rect.h;
        shade.dy = inverse.d / rect.h;
        shade.d0 = (inverse.f - rect.y) / rect.h;
    } else {
        shade.dx = inverse.a / rect.w;
        shade.dy = inverse.c / rect.w;
        shade.d0 = (inverse.e - rect.x) / rect.w;
    }
    FillLocalConvex(RoundedRectPoints(rect, radius, CurrentTransform().LengthScale()), shade);
}

void SdlPainter::DoFillEllipse(Point centre, float radiusX, float radiusY, Rgba colour) {
    Shade shade;
    shade.solid = colour;
    shade.alpha = CurrentAlpha();
    FillLocalConvex(EllipsePoints(centre, radiusX, radiusY, CurrentTransform().LengthScale()), shade);
}

void SdlPainter::DoFillPolygon(std::span<const Point> points, Rgba colour) {
    BeginShape(-1).FillSimple(ToTarget(points), colour, CurrentAlpha());
    EndShape();
}

void SdlPainter::DoStrokePolyline(std::span<const Point> points, float width, Rgba colour, bool closed) {
    BeginShape(-1).Stroke(ToTarget(points), width * CurrentTransform().LengthScale(), colour, CurrentAlpha(),
                          closed);
    EndShape();
}

std::optional<AtlasSlot> SdlPainter::Line(std::string_view line, int pixelSize, bool bold, int outlinePx) {
    const std::uint64_t key =
        KeyMaker().Text("line").Text(line).Add(pixelSize).Add(bold).Add(outlinePx).Key();
    if (const AtlasSlot* found = atlas.Find(key))
        return *found;
    SDL_Surface* rendered = texts->Render(line, pixelSize, bold, outlinePx);
    if (!rendered)
        return std::nullopt;
    std::optional<AtlasSlot> slot = atlas.Allocate(key, rendered->w, rendered->h);
    if (slot) {
        const SDL_Rect to{slot->x, slot->y, slot->w, slot->h};
        SDL_UpdateTexture(pages[static_cast<std::size_t>(slot->page)].texture, &to, rendered->pixels,
                          rendered->pitch);
        slotSerials.Painted(*slot);
    }
    SDL_FreeSurface(rendered);
    return slot;
}

void SdlPainter::DrawLineDirect(std::string_view line, int pixelSize, bool bold, int outlinePx, float left,
                                float top, float scale, Rgba colour) {
    SDL_Surface* rendered = texts->Render(line, pixelSize, bold, outlinePx);
    if (!rendered)
        return;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, rendered);
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        const float w = static_cast<float>(rendered->w) * scale, h = static_cast<float>(rendered->h) * scale;
        // A line made at the size it is drawn lands on whole pixels, each texel on one pixel.
        const Affine& shown = CurrentTransform();
        const Affine t = shown.OnWholePixels({left, top, w, h}, rendered->w, rendered->h).value_or(shown);
        const Point corners[4] = {t.Apply({left, top}), t.Apply({left + w, top}),
                                  t.Apply({left + w, top + h}), t.Apply({left, top + h})};
        const MeshColour tint = ToMeshColour(colour, CurrentAlpha());
        if (PaintingPicture()) {
            SubmitBatch();
            Mesh quad;
            quad.TexturedQuad(corners, tint);
            Submit(texture, quad);
            SDL_DestroyTexture(texture);
        } else {
            // Kept until the frame has reached the target (and the one after, to draw it again).
            frame.owned.push_back(texture);
            const std::uint64_t key =
                KeyMaker().Text("direct").Text(line).Add(pixelSize).Add(bold).Add(outlinePx).Key();
            BeginShape(-1, false, key, texture).TexturedQuad(corners, tint);
            EndShape();
        }
    }
    SDL_FreeSurface(rendered);
}

void SdlPainter::DoDrawTextLine(std::string_view line, float x, float baselineY, const TextStyle& style) {
    const float lengthScale = CurrentTransform().LengthScale();
    const float ideal = style.size * lengthScale;
    if (ideal < 1)
        return;
    const int pixelSize = TextPixelSize(ideal);
    const int outlinePx =
        style.outline && style.outline->width > 0
            ? std::max(1, static_cast<int>(std::lround(style.outline->width * ideal / style.size)))
            : 0;
    const float scale = style.size / static_cast<float>(pixelSize); // local units per texture pixel
    const int width = texts->Measure(line, pixelSize, style.bold);
    if (width <= 0)
        return;
    float left = x;
    if (style.align == TextAlign::Centre)
        left -= static_cast<float>(width) * scale / 2;
    else if (style.align == TextAlign::Right)
        left -= static_cast<float>(width) * scale;
    const float top = baselineY - static_cast<float>(texts->Ascent(pixelSize, style.bold, 0)) * scale;
    const float outlineLeft = left - static_cast<float>(outlinePx) * scale;
    const float outlineTop =
        baselineY - static_cast<float>(texts->Ascent(pixelSize, style.bold, outlinePx)) * scale;

    // Shadow (of the outline when there is one), outline, then the fill: three tints of white lines.
    struct Layer {
        int outline;
        float left, top;
        Rgba colour;
    };
    Layer layers[3];
    int count = 0;
    if (style.shadow && style.shadow->colour.a > 0) {
        const Point d = style.shadow->offset;
        layers[count++] = outlinePx > 0
                              ? Layer{outlinePx, outlineLeft + d.x, outlineTop + d.y, style.shadow->colour}
                              : Layer{0, left + d.x, top + d.y, style.shadow->colour};
    }
    if (outlinePx > 0 && style.outline->colour.a > 0)
        layers[count++] = {outlinePx, outlineLeft, outlineTop, style.outline->colour};
    if (style.colour.a > 0)
        layers[count++] = {0, left, top, style.colour};
    for (int i = 0; i < count; ++i) {
        const Layer& layer = layers[i];
        if (PaintingPicture()) {
            DrawLineDirect(line, pixelSize, style.bold, layer.outline, layer.left, layer.top, scale,
                           layer.colour);
            continue;
        }
        if (std::optional<AtlasSlot> slot = Line(line, pixelSize, style.bold, layer.outline)) {
            const Rect local{layer.left, layer.top, static_cast<float>(slot->w) * scale,
                             static_cast<float>(slot->h) * scale};
            Sprite(*slot, local, ToMeshColour(layer.colour, CurrentAlpha()));
        } else {
            // No room left in this frame's atlas: drawn the slow way rather than not at all.
            DrawLineDirect(line, pixelSize, style.bold, layer.outline, layer.left, layer.top, scale,
                           layer.colour);
        }
    }
}

float SdlPainter::DoMeasureLine(std::string_view line, float size, bool bold) {
    const int pixelSize = TextPixelSize(size);
    const int width = texts->Measure(line, pixelSize, bold);
    if (width < 0)
        return 0.55f * size * static_cast<float>(line.size()); // no font: a rough guess keeps layout sane
    return static_cast<float>(width) * size / static_cast<float>(pixelSize);
}

void SdlPainter::OnClipChanged() {
    // The frame's draws carry their clips; only a picture being painted is clipped now.
    if (!PaintingPicture())
        return;
    SubmitBatch();
    const std::optional<PixelRect> clip = CurrentClip();
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // SDL takes an empty rectangle for "no clip"; nothing is drawn under an empty clip anyway.
    const SDL_Rect rect{clip->x, clip->y, std::max(clip->w, 1), std::max(clip->h, 1)};
    SDL_RenderSetClipRect(renderer, &rect);
}

void SdlPainter::Submit(SDL_Texture* texture, const Mesh& mesh) {
    if (mesh.Empty())
        return;
    SubmitIndices(mesh.vertices.data(), static_cast<int>(mesh.vertices.size()), texture, mesh.indices.data(),
                  static_cast<int>(mesh.indices.size()));
}

void SdlPainter::SubmitIndices(const MeshVertex* vertices, int vertexCount, SDL_Texture* texture,
                               const int* indices, int count) {
    if (count == 0)
        return;
    const MeshVertex& first = *vertices;
    const int stride = static_cast<int>(sizeof(MeshVertex));
    ++drawCalls;
    if (SDL_RenderGeometryRaw(renderer, texture, &first.x, stride,
                              reinterpret_cast<const SDL_Color*>(&first.colour), stride, &first.u, stride,
                              vertexCount, indices, count, sizeof(int)) != 0) {
        static bool reported = false;
        if (!reported)
            engine::Log::Error(kRenderLog,
                               std::string("RENDER: SDL_RenderGeometryRaw failed: ") + SDL_GetError());
        reported = true;
    }
}

void SdlPainter::Record::Clear() {
    mesh.Clear();
    draws.clear();
    pages.clear();
}

void SdlPainter::FreeRecord(Record& record) {
    for (SDL_Texture* texture : record.owned)
        SDL_DestroyTexture(texture);
    record.owned.clear();
    record.Clear();
}

SdlPainter::Draw SdlPainter::NewDraw(Draw::Kind kind) const {
    Draw draw;
    draw.kind = kind;
    if (const std::optional<PixelRect> clip = CurrentClip()) {
        draw.clipped = true;
        draw.clip = *clip;
    }
    return draw;
}

Mesh& SdlPainter::BeginShape(int page, bool nearest, std::uint64_t serial, SDL_Texture* own) {
    if (PaintingPicture()) {
        UsePage(page);
        return batch;
    }
    shape = NewDraw(Draw::Kind::Triangles);
    shape.page = page;
    shape.nearest = nearest;
    shape.serial = serial;
    shape.own = own;
    shape.firstVertex = static_cast<int>(frame.mesh.vertices.size());
    shape.firstIndex = static_cast<int>(frame.mesh.indices.size());
    return frame.mesh;
}

void SdlPainter::EndShape() {
    if (PaintingPicture())
        return;
    shape.vertices = static_cast<int>(frame.mesh.vertices.size()) - shape.firstVertex;
    shape.indices = static_cast<int>(frame.mesh.indices.size()) - shape.firstIndex;
    if (shape.indices == 0)
        return;
    if (shape.page >= 0) {
        frame.pages.resize(std::max(frame.pages.size(), pages.size()), 0);
        frame.pages[static_cast<std::size_t>(shape.page)] = 1;
    }
    frame.draws.push_back(shape);
}

PixelRect SdlPainter::BoxOf(const Record& record, const Draw& draw) const {
    const PixelRect target{0, 0, frameWidth, frameHeight};
    PixelRect box = target;
    if (draw.kind == Draw::Kind::Copy) {
        box = draw.to;
    } else if (draw.kind == Draw::Kind::Triangles) {
        const MeshVertex* v = record.mesh.vertices.data() + draw.firstVertex;
        float x0 = v->x, x1 = v->x, y0 = v->y, y1 = v->y;
        for (int i = 1; i < draw.vertices; ++i) {
            x0 = std::min(x0, v[i].x);
            x1 = std::max(x1, v[i].x);
            y0 = std::min(y0, v[i].y);
            y1 = std::max(y1, v[i].y);
        }
        // Far outside (or not a number): whatever the rasteriser makes of it, the whole target is
        // drawn again rather than trusting a box.
        constexpr float kFar = 1 << 24;
        if (x0 > -kFar && y0 > -kFar && x1 < kFar && y1 < kFar) {
            // A pixel is filled where its centre is covered; one more on each side is safe.
            const int left = static_cast<int>(std::floor(x0)) - 1, top = static_cast<int>(std::floor(y0)) - 1;
            const int right = static_cast<int>(std::ceil(x1)) + 1,
                      bottom = static_cast<int>(std::ceil(y1)) + 1;
            box = {left, top, right - left, bottom - top};
        }
    }
    return draw.clipped ? Intersection(box, draw.clip) : box;
}

std::uint64_t SdlPainter::HashOf(const Record& record, const Draw& draw) {
    const std::int64_t head[] = {static_cast<std::int64_t>(draw.kind),
                                 draw.nearest,
                                 draw.opaque,
                                 draw.own != nullptr,
                                 draw.page,
                                 draw.clipped ? draw.clip.x : -1,
                                 draw.clipped ? draw.clip.y : -1,
                                 draw.clipped ? draw.clip.w : -1,
                                 draw.clipped ? draw.clip.h : -1,
                                 draw.vertices,
                                 draw.indices,
                                 draw.from.x,
                                 draw.from.y,
                                 draw.from.w,
                                 draw.from.h,
                                 draw.to.x,
                                 draw.to.y,
                                 draw.to.w,
                                 draw.to.h,
                                 draw.colour.r,
                                 draw.colour.g,
                                 draw.colour.b,
                                 draw.colour.a,
                                 static_cast<std::int64_t>(draw.serial)};
    std::uint64_t hash = XXH3_64bits(head, sizeof(head));
    if (draw.kind != Draw::Kind::Triangles)
        return hash;
    hash = XXH3_64bits_withSeed(record.mesh.vertices.data() + draw.firstVertex,
                                static_cast<std::size_t>(draw.vertices) * sizeof(MeshVertex), hash);
    // The same triangles may start at another vertex of the frame's mesh.
    const int* indices = record.mesh.indices.data() + draw.firstIndex;
    relative.resize(static_cast<std::size_t>(draw.indices));
    for (int i = 0; i < draw.indices; ++i)
        relative[static_cast<std::size_t>(i)] = indices[i] - draw.firstVertex;
    return XXH3_64bits_withSeed(relative.data(), relative.size() * sizeof(int), hash);
}

void SdlPainter::Flush() {
    if (PaintingPicture()) {
        SubmitBatch();
        return;
    }
    HandOver(frame, !split);
    split = false;
    std::swap(frame, lastFrame);
    FreeRecord(frame); // the frame before last: nothing draws it again
}

void SdlPainter::HandOverPending() {
    if (frame.draws.empty())
        return;
    HandOver(frame, false);
    FreeRecord(frame);
    split = true;
}

bool SdlPainter::MakeFrameTexture(int width, int height) {
    if (frameTexture && width == frameWidth && height == frameHeight)
        return true;
    if (frameTexture)
        SDL_DestroyTexture(frameTexture);
    frameTexture = width > 0 && height > 0 ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                               SDL_TEXTUREACCESS_TARGET, width, height)
                                           : nullptr;
    frameWidth = width;
    frameHeight = height;
    frameKept = false;
    damage.Invalidate();
    if (!frameTexture) {
        engine::Log::Error(kRenderLog,
                           std::string("RENDER: cannot keep the frame in a texture, drawing it whole: ") +
                               SDL_GetError());
        damageOn = false;
        return false;
    }
    SDL_SetTextureBlendMode(frameTexture, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(frameTexture, SDL_ScaleModeNearest);
    return true;
}

void SdlPainter::HandOver(Record& record, bool useDamage) {
    const int width = Width(), height = Height();
    lastDamage.assign(1, PixelRect{0, 0, width, height});
    if (width <= 0 || height <= 0)
        return; // nowhere to draw (a window down in the task bar)
    if (!damageOn || !MakeFrameTexture(width, height)) {
        frameWidth = width;
        frameHeight = height;
        Replay(record, nullptr);
        SetClip(std::nullopt);
        return;
    }
    if (!useDamage) {
        // Part of the frame is on the target already: the rest goes over it, and the next frame whole.
        damage.Invalidate();
        SDL_SetRenderTarget(renderer, frameTexture);
        Replay(record, nullptr);
        CopyFrameToWindow();
        frameKept = false;
        return;
    }
    damage.Begin(width, height);
    for (Draw& draw : record.draws) {
        draw.box = BoxOf(record, draw);
        damage.Add(draw.box, HashOf(record, draw));
    }
    lastDamage = damage.End();
    // Copying the kept frame to the window costs about as much as a layer drawn over the whole
    // screen, and each rectangle drawn again costs a pass over the frame's draws: a frame that
    // changes much of the screen (while the camera shakes, every frame) is drawn whole straight
    // to the window instead. The kept frame is made again (drawn whole, then copied) once frames
    // have changed in places only for a few frames in a row, not for a lone quiet frame.
    long changed = 0;
    for (const PixelRect& rect : lastDamage)
        changed += static_cast<long>(rect.w) * rect.h;
    const bool small =
        !damage.Whole() && static_cast<float>(changed) <=
                               kMostKeptShare * static_cast<float>(width) * static_cast<float>(height);
    quietFrames = small ? quietFrames + 1 : 0;
    lastDirect = !small || (!frameKept && quietFrames < kQuietFramesToKeep);
    if (lastDirect) {
        lastDamage.assign(1, PixelRect{0, 0, width, height});
        DrawAreas(record, lastDamage, true);
        frameKept = false;
        return;
    }
    SDL_SetRenderTarget(renderer, frameTexture);
    if (frameKept) {
        DrawAreas(record, lastDamage, false);
    } else {
        lastDamage.assign(1, PixelRect{0, 0, width, height});
        DrawAreas(record, lastDamage, true);
        frameKept = true;
    }
    CopyFrameToWindow();
}

void SdlPainter::DrawAreas(const Record& record, const std::vector<PixelRect>& areas, bool whole) {
    // A frame that starts with a clear needs no clearing before it.
    const bool clears = !record.draws.empty() && record.draws.front().kind == Draw::Kind::Clear;
    for (const PixelRect& rect : areas) {
        const PixelRect* area = whole ? nullptr : &rect;
        // Each rectangle is drawn afresh, as the whole target is: from transparent pixels.
        if (!clears)
            ClearArea(area, {});
        Replay(record, area);
    }
    SetClip(std::nullopt);
}

void SdlPainter::RedrawLastFrameWhole() {
    if (!damageOn || !frameTexture) {
        Replay(lastFrame, nullptr);
        SetClip(std::nullopt);
        return;
    }
    // Where the last frame went: the window alone, or the kept frame and then the window.
    const bool kept = !lastDirect;
    if (kept)
        SDL_SetRenderTarget(renderer, frameTexture);
    DrawAreas(lastFrame, {PixelRect{0, 0, frameWidth, frameHeight}}, true);
    if (kept)
        CopyFrameToWindow();
}

void SdlPainter::CopyFrameToWindow() {
    SDL_SetRenderTarget(renderer, nullptr);
    SetClip(std::nullopt);
    SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
    ++drawCalls;
}

void SdlPainter::SetClip(const std::optional<PixelRect>& clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // SDL takes an empty rectangle for "no clip"; nothing is drawn under an empty clip anyway.
    const SDL_Rect rect{clip->x, clip->y, std::max(clip->w, 1), std::max(clip->h, 1)};
    SDL_RenderSetClipRect(renderer, &rect);
}

void SdlPainter::ClearArea(const PixelRect* area, MeshColour colour) {
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    if (!area) {
        SDL_RenderClear(renderer);
        return;
    }
    SetClip(*area);
    const SDL_Rect rect{area->x, area->y, area->w, area->h};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer, &rect);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

void SdlPainter::Replay(const Record& record, const PixelRect* area) {
    // Triangles gather in one batch while they draw with the same texture, sampling and clip.
    // Its indices go to SDL from its first vertex on, with only the vertices up to its last: SDL
    // checks every vertex it is handed, not only those the triangles use.
    struct Batch {
        const Draw* draw = nullptr;
        std::optional<PixelRect> clip;
        int first = 0, end = 0; // its vertices in the record's mesh
    } run;
    auto submit = [&] {
        if (!run.draw)
            return;
        SetClip(run.clip);
        SDL_Texture* texture = run.draw->own;
        if (run.draw->page >= 0) {
            PageTexture& page = pages[static_cast<std::size_t>(run.draw->page)];
            SampleNearest(page, run.draw->nearest);
            texture = page.texture;
        }
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SubmitIndices(&record.mesh.vertices[static_cast<std::size_t>(run.first)], run.end - run.first,
                      texture, ranges.data(), static_cast<int>(ranges.size()));
        run.draw = nullptr;
    };
    for (const Draw& draw : record.draws) {
        if (area && Intersection(draw.box, *area).Empty())
            continue;
        std::optional<PixelRect> clip;
        if (draw.clipped)
            clip = area ? Intersection(draw.clip, *area) : draw.clip;
        else if (area)
            clip = *area;
        if (clip && clip->Empty())
            continue;
        if (draw.kind == Draw::Kind::Triangles) {
            const bool same = run.draw && run.draw->page == draw.page && run.draw->own == draw.own &&
                              (draw.page < 0 || run.draw->nearest == draw.nearest) && run.clip == clip;
            if (!same) {
                submit();
                run = {&draw, clip, draw.firstVertex, draw.firstVertex};
                ranges.clear();
            }
            const int* indices = record.mesh.indices.data() + draw.firstIndex;
            for (int i = 0; i < draw.indices; ++i)
                ranges.push_back(indices[i] - run.first);
            run.end = draw.firstVertex + draw.vertices;
            continue;
        }
        submit();
        if (draw.kind == Draw::Kind::Clear) {
            ClearArea(area, draw.colour);
            continue;
        }
        SetClip(clip);
        PageTexture& page = pages[static_cast<std::size_t>(draw.page)];
        SampleNearest(page, true);
        if (draw.opaque)
            SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_NONE);
        const SDL_Rect from{draw.from.x, draw.from.y, draw.from.w, draw.from.h};
        const SDL_Rect to{draw.to.x, draw.to.y, draw.to.w, draw.to.h};
        SDL_RenderCopy(renderer, page.texture, &from, &to);
        ++drawCalls;
        if (draw.opaque)
            SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
    }
    submit();
}

void SdlPainter::SubmitBatch() {
    if (batch.Empty())
        return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_Texture* texture = batchOnWhite ? nullptr : pages[static_cast<std::size_t>(batchPage)].texture;
    Submit(texture, batch);
    batch.Clear();
}

void SdlPainter::UseWhite() {
    if (!batchOnWhite) {
        SubmitBatch();
        batchOnWhite = true;
    }
}

void SdlPainter::UsePage(int page) {
    if (PaintingPicture()) {
        UseWhite(); // the page being painted cannot be sampled
        return;
    }
    // Plain shapes go untextured: a software rasteriser (SDL's own, or Mesa's llvmpipe behind
    // OpenGL) fills them for far less per pixel than it samples a white texel, which outweighs the
    // batches this splits: large translucent shapes (light beams, the live sky) fill most of a frame.
    if (page < 0) {
        UseWhite();
        return;
    }
    if (batchOnWhite || page != batchPage) {
        SubmitBatch();
        batchOnWhite = false;
        batchPage = page;
    }
}

void SdlPainter::Sprite(const AtlasSlot& slot, const Rect& local, MeshColour colour) {
    if (PaintingPicture())
        return; // never drawn from the atlas into the atlas
    const PageTexture& page = pages[static_cast<std::size_t>(slot.page)];
    // Sampled texel for pixel where it lands so: as sharp as it was rendered, and a third cheaper
    // for a software rasteriser than filtering.
    const Affine& shown = CurrentTransform();
    const std::optional<Affine> snapped = shown.OnWholePixels(local, slot.w, slot.h);
    const Affine& t = snapped ? *snapped : shown;
    const Point corners[4] = {t.Apply({local.x, local.y}), t.Apply({local.Right(), local.y}),
                              t.Apply({local.Right(), local.Bottom()}), t.Apply({local.x, local.Bottom()})};
    const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
    BeginShape(slot.page, snapped.has_value(), slotSerials.Of(slot))
        .TexturedQuad(corners, colour, static_cast<float>(slot.x) / pw, static_cast<float>(slot.y) / ph,
                      static_cast<float>(slot.x + slot.w) / pw, static_cast<float>(slot.y + slot.h) / ph);
    EndShape();
}

void SdlPainter::DrawSlot(const AtlasSlot& slot, const Rect& bounds, bool opaque) {
    if (PaintingPicture())
        return;
    // A picture that lands on the target pixel for pixel, at full alpha, is copied: a software
    // rasteriser copies far faster than it draws textured triangles (and skips blending an opaque one).
    const Affine& t = CurrentTransform();
    const Point at = t.Apply({bounds.x, bounds.y});
    const float w = bounds.w * t.a, h = bounds.h * t.d;
    auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f; };
    const bool copy = CurrentAlpha() >= 1 && t.b == 0 && t.c == 0 && whole(at.x) && whole(at.y) &&
                      std::fabs(w - static_cast<float>(slot.w)) < 0.01f &&
                      std::fabs(h - static_cast<float>(slot.h)) < 0.01f;
    if (!copy) {
        Sprite(slot, bounds, ToMeshColour({1, 1, 1, 1}, CurrentAlpha()));
        return;
    }
    Draw draw = NewDraw(Draw::Kind::Copy);
    // Texel centres land on pixel centres, so the nearest texel is exactly what filtering would
    // give, for much less work in a software rasteriser.
    draw.nearest = true;
    draw.opaque = opaque;
    draw.page = slot.page;
    draw.serial = slotSerials.Of(slot);
    draw.from = {slot.x, slot.y, slot.w, slot.h};
    draw.to = {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)), slot.w, slot.h};
    frame.pages.resize(std::max(frame.pages.size(), pages.size()), 0);
    frame.pages[static_cast<std::size_t>(slot.page)] = 1;
    frame.draws.push_back(draw);
}

void SdlPainter::SampleNearest(PageTexture& page, bool nearest) {
    if (page.nearest == nearest)
        return;
    SDL_RenderFlush(renderer);
    SDL_SetTextureScaleMode(page.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    page.nearest = nearest;
}

void SdlPainter::BeginPicture(const AtlasSlot& slot) {
    SubmitBatch();
    slotSerials.Painted(slot);
    frameTarget = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, pages[static_cast<std::size_t>(slot.page)].texture);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    const SDL_Rect room{slot.x - Atlas::kBorder, slot.y - Atlas::kBorder, slot.w + 2 * Atlas::kBorder,
                        slot.h + 2 * Atlas::kBorder};
    SDL_RenderFillRect(renderer, &room);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    UseWhite();
}

void SdlPainter::EndPicture(const AtlasSlot& slot) {
    SubmitBatch();
    // Blending onto a transparent page leaves colours multiplied by their coverage; divide it out
    // so that the picture is drawn like everything else.
    const SDL_Rect rect{slot.x, slot.y, slot.w, slot.h};
    readBack.resize(static_cast<std::size_t>(slot.w) * static_cast<std::size_t>(slot.h));
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, readBack.data(), slot.w * 4) == 0) {
        for (std::uint32_t& p : readBack) {
            const std::uint32_t a = p >> 24;
            if (a == 0 || a == 255)
                continue;
            auto channel = [&](int shift) {
                return std::min(255u, (((p >> shift) & 255u) * 255u + a / 2) / a);
            };
            p = (a << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
        }
        SDL_UpdateTexture(pages[static_cast<std::size_t>(slot.page)].texture, &rect, readBack.data(),
                          slot.w * 4);
    }
    SDL_SetRenderTarget(renderer, frameTarget);
    batchOnWhite = false;
    batchPage = -1;
}

bool SdlPainter::CreatePage(int index, int width, int height) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) {
        static bool reported = false;
        if (!reported)
            engine::Log::Error(kRenderLog,
                               std::string("RENDER: cannot make an atlas page: ") + SDL_GetError());
        reported = true;
        return false;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    if (static_cast<std::size_t>(index) >= pages.size())
        pages.resize(static_cast<std::size_t>(index) + 1);
    // A large page holds one picture; only shared ones are square and keep the white block.
    pages[static_cast<std::size_t>(index)] = {texture, width, height,
                                              width == atlas.limits().pageSize && height == width};
    ClearPage(index);
    return true;
}

void SdlPainter::ClearPage(int index) {
    if (static_cast<std::size_t>(index) < frame.pages.size() && frame.pages[static_cast<std::size_t>(index)])
        HandOverPending();
    SubmitBatch();
    if (index == batchPage)
        batchPage = -1;
    const PageTexture& page = pages[static_cast<std::size_t>(index)];
    SDL_Texture* previous = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, page.texture);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer, nullptr);
    if (page.shared) {
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        const SDL_Rect block{0, 0, Atlas::kWhiteBlock, Atlas::kWhiteBlock};
        SDL_RenderFillRect(renderer, &block);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer, previous);
    OnClipChanged();
}

void SdlPainter::DestroyPage(int index) {
    if (static_cast<std::size_t>(index) < frame.pages.size() && frame.pages[static_cast<std::size_t>(index)])
        HandOverPending();
    SubmitBatch();
    if (index == batchPage)
        batchPage = -1;
    PageTexture& page = pages[static_cast<std::size_t>(index)];
    if (page.texture)
        SDL_DestroyTexture(page.texture);
    page = {};
}

void SdlPainter::SetAtlasLimits(const AtlasLimits& limits) {
    HandOverPending();
    SubmitBatch();
    atlas.SetLimits(limits);
    batchPage = -1;
}

Image SdlPainter::ReadPixels() {
    HandOverPending();
    Image image;
    image.width = Width();
    image.height = Height();
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (image.rgba.empty())
        return image;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) !=
        0)
        engine::Log::Error(kRenderLog,
                           std::string("RENDER: cannot read the target's pixels: ") + SDL_GetError());
    return image;
}

bool SdlPainter::WritePng(const std::string& path) {
    const Image image = ReadPixels();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (image.rgba.empty() ||
        !png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), image.width * 4, nullptr)) {
        engine::Log::Error(kRenderLog, "RENDER: cannot write the PNG \"" + path +
                                           "\": " + (png.warning_or_error ? png.message : "empty target"));
        return false;
    }
    return true;
}

} // namespace render
