#pragma once

// The desktop and offscreen backend of Painter, on SDL2's renderer. Everything drawn becomes
// textured triangles (SDL_RenderGeometry) on one of the atlas' pages: pictures and lines of text
// are kept there; plain shapes go untextured. The offscreen form owns a software renderer on an
// RGBA surface and needs no display, for screenshots and tests.
//
// A frame's draws are kept until it ends and handed to SDL then, gathered in one batch until the
// page, the clip or the kind of shape changes, so a frame of sprites is a few draw calls. Pictures
// are painted on their pages at once, so every page is ready before the frame draws from it.
//
// A window's frame goes to a texture of its own that keeps its pixels from one frame to the next
// (the window's back buffer holds nothing after a present), and only where it changed is drawn
// again there (FrameDamage), before it is copied to the window: a game at rest redraws the few
// tiles the character dances over, where drawing the whole screen in software costs most of a
// frame. A frame that changes most of the screen is drawn whole straight to the window, sparing
// the copy. The offscreen form, and a window on SDL's own software renderer (which draws a soft
// edge under a clip a little differently from the same edge unclipped), draw every frame whole.

#include "render/Atlas.h"
#include "render/FrameDamage.h"
#include "render/Mesh.h"
#include "render/Painter.h"
#include "platform/desktop/SdlTextCache.h"

#include <cstdint>
#include <memory>
#include <optional>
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
    // True while frames are drawn only where they changed.
    bool Damage() const { return damageOn; }
    // Draws the last frame again, whole, over what it left: a frame drawn only where it changed
    // must leave the very pixels this does (the tests compare them). Right after EndFrame.
    void RedrawLastFrameWhole();
    // Where the last frame was drawn: the rectangles it changed in, none when nothing changed,
    // the whole target when it was drawn whole.
    const std::vector<PixelRect>& LastDamage() const { return lastDamage; }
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
    // The frame is done: its draws reach the target (only where they changed, with damage on).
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

    // One draw of the frame, with what it was drawn under, kept until the frame ends.
    struct Draw {
        enum class Kind : std::uint8_t { Clear, Triangles, Copy };
        Kind kind = Kind::Triangles;
        bool nearest = false; // its page sampled texel for pixel
        bool opaque = false;  // a copy that need not blend
        bool clipped = false;
        int page = -1;              // atlas page; -1: plain shapes, or a texture of its own
        SDL_Texture* own = nullptr; // a line that found no room in the atlas
        PixelRect clip;             // when clipped
        int firstVertex = 0, vertices = 0, firstIndex = 0, indices = 0;
        PixelRect from, to;       // a copy's pixels on its page and on the target
        MeshColour colour;        // a clear's
        std::uint64_t serial = 0; // which painting of its slot it shows
        PixelRect box;            // target pixels it can touch
    };
    struct Record {
        Mesh mesh;
        std::vector<Draw> draws;
        std::vector<SDL_Texture*> owned; // textures of lines drawn directly, freed with the record
        std::vector<char> pages;         // the atlas pages its draws sample
        void Clear();
    };
    // Starts a draw of triangles on this page (-1: plain shapes) into the mesh returned, which the
    // shape is added to before EndShape. While a picture is painted, the shape goes straight to its
    // page instead, with the batch.
    Mesh& BeginShape(int page, bool nearest = false, std::uint64_t serial = 0, SDL_Texture* own = nullptr);
    void EndShape();
    Draw NewDraw(Draw::Kind kind) const;
    // What a draw can touch and a hash of everything that decides those pixels.
    PixelRect BoxOf(const Record& record, const Draw& draw) const;
    std::uint64_t HashOf(const Record& record, const Draw& draw);
    // Hands the frame's draws to the target: with damage on, where they changed.
    void HandOver(Record& record, bool useDamage);
    // What the frame has drawn so far reaches the target now (to read it, or before a page it
    // draws from changes); the rest of the frame then goes whole.
    void HandOverPending();
    // Each area in turn cleared and drawn again (the whole target, once, when `whole`).
    void DrawAreas(const Record& record, const std::vector<PixelRect>& areas, bool whole);
    // The draws of a record that meet `area` (all when null), drawn under it.
    void Replay(const Record& record, const PixelRect* area);
    void SetClip(const std::optional<PixelRect>& clip);
    // Fills the area (the whole target when null) with the colour, not blended.
    void ClearArea(const PixelRect* area, MeshColour colour);
    // The kept frame reaches the window (or the offscreen surface).
    void CopyFrameToWindow();
    bool MakeFrameTexture(int width, int height);
    void FreeRecord(Record& record);

    // The batch draws from this page from now on (flushing what it holds from another); -1: plain
    // shapes, with no texture.
    void UsePage(int page);
    // The batch draws plain shapes, with no texture.
    void UseWhite();
    // Hands the batch of a picture being painted to SDL.
    void SubmitBatch();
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
    // Triangles of these vertices, given by their indices.
    void SubmitIndices(const MeshVertex* vertices, int vertexCount, SDL_Texture* texture, const int* indices,
                       int count);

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

    Record frame, lastFrame;
    Draw shape;                // the draw BeginShape started
    bool split = false;        // part of this frame has reached the target already
    std::vector<int> ranges;   // indices of a batch, from its first vertex
    std::vector<int> relative; // a draw's indices from its first vertex, to hash
    FrameDamage damage;
    std::vector<PixelRect> lastDamage;
    bool damageOn = false;
    SDL_Texture* frameTexture = nullptr; // the target that keeps the frame, with damage on
    bool frameKept = false;              // it holds the last frame (not one drawn straight to the window)
    bool lastDirect = false;             // the last frame was drawn whole, straight to the window
    int quietFrames = 0;                 // frames in a row changed in places only
    int frameWidth = 0, frameHeight = 0;
    SlotSerials slotSerials;
};

} // namespace render
