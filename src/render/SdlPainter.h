#pragma once

// The desktop and offscreen backend of Painter, on SDL2's renderer. Shapes become triangles
// (SDL_RenderGeometry) gathered into one batch until a text, a clip change or the end of the frame;
// text comes from SdlTextCache. The offscreen form owns a software renderer on an RGBA surface and
// needs no display, for screenshots and tests.

#include "render/Mesh.h"
#include "render/Painter.h"
#include "render/SdlTextCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace render {

// Pixels of a target, RGBA bytes, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) in 0..1 components; transparent black outside the image.
    Rgba At(int x, int y) const;
};

class SdlPainter final : public Painter {
public:
    // Draws with a renderer the caller owns (a window's), at its output size in pixels.
    explicit SdlPainter(SDL_Renderer* renderer, const FontFiles& fonts = {});
    // A target of its own, width x height pixels, cleared to transparent black; nullptr (logged) if
    // SDL cannot make one.
    static std::unique_ptr<SdlPainter> CreateOffscreen(int width, int height, const FontFiles& fonts = {});
    ~SdlPainter() override;
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    int Width() const override;
    int Height() const override;

    // What has been drawn so far (queued shapes included).
    Image ReadPixels();
    // Writes the target as an 8-bit RGBA PNG; false (logged) if it cannot.
    bool WritePng(const std::string& path);

    SDL_Renderer* Renderer() const { return renderer; }
    SdlTextCache& Texts() { return *texts; }

protected:
    void DoClear(Rgba colour) override;
    void DoFillRect(const Rect& rect, Rgba colour, float radius) override;
    void DoFillRectGradient(const Rect& rect, GradientAxis axis, std::span<const GradientStop> stops,
                            float radius) override;
    void DoFillEllipse(Point centre, float radiusX, float radiusY, Rgba colour) override;
    void DoFillPolygon(std::span<const Point> points, Rgba colour) override;
    void DoStrokePolyline(std::span<const Point> points, float width, Rgba colour, bool closed) override;
    void DoDrawTextLine(std::string_view line, float x, float baselineY, const TextStyle& style) override;
    float DoMeasureLine(std::string_view line, float size, bool bold) override;
    void OnClipChanged() override;
    void Flush() override;

private:
    SdlPainter(SDL_Renderer* renderer, SDL_Surface* surface, const FontFiles& fonts);
    // Points transformed into target pixels (reusing a buffer).
    std::span<const Point> ToTarget(std::span<const Point> points);
    void FillLocalConvex(std::span<const Point> local, const Shade& shade);
    void DrawTexture(const TextTexture& text, float left, float top, float scale, Rgba colour);

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // the offscreen target, owned with the renderer; else nullptr
    std::unique_ptr<SdlTextCache> texts;
    Mesh batch;
    Mesh quad;
    std::vector<Point> transformed;
};

} // namespace render
