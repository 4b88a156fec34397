#include "render/SdlPainter.h"

#include "engine/Log.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render {
namespace {

static_assert(sizeof(MeshColour) == sizeof(SDL_Color));

// Pixel sizes for text: exact up to 48, then in steps of 4 so a text that grows in an animation
// does not render a new texture every frame (the quad is scaled by at most 4%).
int TextPixelSize(float ideal) {
    const int size = static_cast<int>(std::lround(ideal));
    return size <= 48 ? std::max(size, 1) : (size + 2) / 4 * 4;
}

void Submit(SDL_Renderer* renderer, SDL_Texture* texture, const Mesh& mesh) {
    if (mesh.Empty())
        return;
    const MeshVertex& first = mesh.vertices.front();
    const int stride = static_cast<int>(sizeof(MeshVertex));
    if (SDL_RenderGeometryRaw(renderer, texture, &first.x, stride,
                              reinterpret_cast<const SDL_Color*>(&first.colour), stride, &first.u, stride,
                              static_cast<int>(mesh.vertices.size()), mesh.indices.data(),
                              static_cast<int>(mesh.indices.size()), sizeof(int)) != 0) {
        static bool reported = false;
        if (!reported)
            engine::Log::Error(std::string("RENDER: SDL_RenderGeometryRaw failed: ") + SDL_GetError());
        reported = true;
    }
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
    : renderer(renderer_), surface(surface_), texts(std::make_unique<SdlTextCache>(renderer_, fonts)) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

std::unique_ptr<SdlPainter> SdlPainter::CreateOffscreen(int width, int height, const FontFiles& fonts) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target) {
        engine::Log::Error(std::string("RENDER: cannot make an offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    if (!software) {
        engine::Log::Error(std::string("RENDER: cannot make a software renderer: ") + SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    return std::unique_ptr<SdlPainter>(new SdlPainter(software, target, fonts));
}

SdlPainter::~SdlPainter() {
    texts.reset(); // its textures belong to the renderer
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
    batch.FillConvex(ToTarget(local), shade);
}

void SdlPainter::DoClear(Rgba colour) {
    Flush();
    const MeshColour c = ToMeshColour(colour);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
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
    batch.FillSimple(ToTarget(points), colour, CurrentAlpha());
}

void SdlPainter::DoStrokePolyline(std::span<const Point> points, float width, Rgba colour, bool closed) {
    batch.Stroke(ToTarget(points), width * CurrentTransform().LengthScale(), colour, CurrentAlpha(), closed);
}

void SdlPainter::DrawTexture(const TextTexture& text, float left, float top, float scale, Rgba colour) {
    const Affine& t = CurrentTransform();
    const float w = static_cast<float>(text.width) * scale, h = static_cast<float>(text.height) * scale;
    const Point corners[4] = {t.Apply({left, top}), t.Apply({left + w, top}), t.Apply({left + w, top + h}),
                              t.Apply({left, top + h})};
    quad.Clear();
    quad.TexturedQuad(corners, ToMeshColour(colour, CurrentAlpha()));
    Submit(renderer, text.texture, quad);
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
    const TextTexture* fill = texts->Get(line, pixelSize, style.bold, 0);
    if (!fill)
        return;
    const TextTexture fillText = *fill; // the cache keeps the two newest lines, so this stays alive
    const float scale = style.size / static_cast<float>(pixelSize); // local units per texture pixel
    float left = x;
    if (style.align == TextAlign::Centre)
        left -= static_cast<float>(fillText.width) * scale / 2;
    else if (style.align == TextAlign::Right)
        left -= static_cast<float>(fillText.width) * scale;
    const float top = baselineY - static_cast<float>(fillText.ascent) * scale;

    Flush();
    TextTexture outlineText;
    if (outlinePx > 0) {
        if (const TextTexture* found = texts->Get(line, pixelSize, style.bold, outlinePx))
            outlineText = *found;
    }
    const float outlineLeft = left - static_cast<float>(outlinePx) * scale;
    const float outlineTop = baselineY - static_cast<float>(outlineText.ascent) * scale;
    if (style.shadow && style.shadow->colour.a > 0) {
        const Point d = style.shadow->offset;
        if (outlineText.texture)
            DrawTexture(outlineText, outlineLeft + d.x, outlineTop + d.y, scale, style.shadow->colour);
        else
            DrawTexture(fillText, left + d.x, top + d.y, scale, style.shadow->colour);
    }
    if (outlineText.texture && style.outline->colour.a > 0)
        DrawTexture(outlineText, outlineLeft, outlineTop, scale, style.outline->colour);
    if (style.colour.a > 0)
        DrawTexture(fillText, left, top, scale, style.colour);
}

float SdlPainter::DoMeasureLine(std::string_view line, float size, bool bold) {
    const int pixelSize = TextPixelSize(size);
    const int width = texts->Measure(line, pixelSize, bold);
    if (width < 0)
        return 0.55f * size * static_cast<float>(line.size()); // no font: a rough guess keeps layout sane
    return static_cast<float>(width) * size / static_cast<float>(pixelSize);
}

void SdlPainter::OnClipChanged() {
    Flush();
    const std::optional<PixelRect> clip = CurrentClip();
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // SDL takes an empty rectangle for "no clip"; nothing is drawn under an empty clip anyway.
    const SDL_Rect rect{clip->x, clip->y, std::max(clip->w, 1), std::max(clip->h, 1)};
    SDL_RenderSetClipRect(renderer, &rect);
}

void SdlPainter::Flush() {
    if (batch.Empty())
        return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    Submit(renderer, nullptr, batch);
    batch.Clear();
}

Image SdlPainter::ReadPixels() {
    Flush();
    Image image;
    image.width = Width();
    image.height = Height();
    image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
    if (image.rgba.empty())
        return image;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) !=
        0)
        engine::Log::Error(std::string("RENDER: cannot read the target's pixels: ") + SDL_GetError());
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
        engine::Log::Error("RENDER: cannot write the PNG \"" + path +
                           "\": " + (png.warning_or_error ? png.message : "empty target"));
        return false;
    }
    return true;
}

} // namespace render
