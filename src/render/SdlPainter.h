#pragma once

// The desktop and offscreen backend of Painter, on SDL2's renderer. Everything drawn becomes
// textured triangles (SDL_RenderGeometry) on one of the atlas' pages: pictures and lines of text
// are kept there; plain shapes go untextured. Triangles gather in one batch until the page, the
// clip or the kind of shape changes, or the frame ends, so a frame of sprites is a few draw calls. The
// offscreen form owns a software renderer on an RGBA surface and needs no display, for screenshots and tests.

#include "render/Atlas.h"
#include "render/Mesh.h"
#include "render/Painter.h"
#include "render/SdlTextCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace render {

// Pixels of a target, RGBA bytes, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // The pixel at (x, y) in 0..1 components; transparent black outside the image.
    Rgba At(int x, int y) const;
};

class SdlPainter final : public Painter, private AtlasPages {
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
    Atlas& Pictures() { return atlas; }
    // Starts the atlas again with other limits (tests try small ones).
    void SetAtlasLimits(const AtlasLimits& limits);
    // Draw calls handed to SDL since the painter was made.
    std::size_t DrawCalls() const { return drawCalls; }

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
    Atlas* PictureAtlas() override { return &atlas; }
    void BeginPicture(const AtlasSlot& slot) override;
    void EndPicture(const AtlasSlot& slot) override;
    void DrawSlot(const AtlasSlot& slot, const Rect& bounds, bool opaque) override;

private:
    SdlPainter(SDL_Renderer* renderer, SDL_Surface* surface, const FontFiles& fonts);
    bool CreatePage(int index, int width, int height) override;
    void ClearPage(int index) override;
    void DestroyPage(int index) override;

    // The batch draws from this page from now on (flushing what it holds from another); -1: plain
    // shapes, with no texture.
    void UsePage(int page);
    // The batch draws plain shapes, with no texture.
    void UseWhite();
    // Points transformed into target pixels (reusing a buffer).
    std::span<const Point> ToTarget(std::span<const Point> points);
    void FillLocalConvex(std::span<const Point> local, const Shade& shade);
    // A quad of a page's pixels drawn onto the local rectangle.
    void Sprite(const AtlasSlot& slot, const Rect& local, MeshColour colour);
    // A rendered line, from the atlas (rendered and kept there first if need be).
    std::optional<AtlasSlot> Line(std::string_view line, int pixelSize, bool bold, int outlinePx);
    // While a picture is painted, text cannot come from the atlas being painted into.
    void DrawLineDirect(std::string_view line, int pixelSize, bool bold, int outlinePx, float left, float top,
                        float scale, Rgba colour);
    void Submit(SDL_Texture* texture, const Mesh& mesh);

    struct PageTexture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool shared = false;
        bool nearest = false; // sampled texel for pixel: only while drawn at its size on whole pixels
    };
    // Sets how a page is sampled from now on. Renderers apply a scale mode when it is set, not
    // when queued drawing runs, so what is queued is handed over first.
    void SampleNearest(PageTexture& page, bool nearest);

    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr; // the offscreen target, owned with the renderer; else nullptr
    std::unique_ptr<SdlTextCache> texts;
    std::vector<PageTexture> pages;
    Atlas atlas;
    SDL_Texture* frameTarget = nullptr; // where the frame goes while a picture is painted
    int batchPage = -1;
    bool batchOnWhite = false;
    Mesh batch;
    std::vector<Point> transformed;
    std::vector<std::uint32_t> readBack;
    std::size_t drawCalls = 0;
};

} // namespace render
