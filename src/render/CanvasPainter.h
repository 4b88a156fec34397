#pragma once

// The web backend of Painter: an HTML5 canvas' 2D context, one JavaScript call per shape, picture
// or line of text. Pictures live on offscreen canvases (the atlas' pages) and are drawn with
// drawImage; lines of text are pictures too, shadow and outline included, so a line that stays
// the same costs one drawImage a frame. Built only for the web (emscripten). The canvas keeps its
// own size in pixels; the page sets it and the painter follows.

#include "render/Atlas.h"
#include "render/Painter.h"

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

namespace render {

class CanvasPainter final : public Painter, private AtlasPages {
public:
    // Draws on the first element matching the CSS selector, or on Module.canvas if none does.
    explicit CanvasPainter(const std::string& canvasSelector = "#canvas");

    // False (logged) when no canvas or no 2D context was found; drawing then does nothing.
    bool Ready() const { return ready; }

    int Width() const override;
    int Height() const override;
    bool PrefersPlainShapes() const override { return true; }
    bool PrefersExactPictures() const override { return true; }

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
    void Flush() override { ForgetState(); }
    Atlas* PictureAtlas() override { return ready ? &atlas : nullptr; }
    void BeginPicture(const AtlasSlot& slot) override;
    void EndPicture(const AtlasSlot& slot) override;
    void DrawSlot(const AtlasSlot& slot, const Rect& bounds, bool opaque) override;

private:
    bool CreatePage(int index, int width, int height) override;
    void ClearPage(int index) override;
    void DestroyPage(int index) override;
    // Sends the current transform and alpha to the context, unless it has them already.
    void ApplyState() { ApplyState(CurrentTransform()); }
    void ApplyState(const Affine& transform);
    // The context's state may have changed behind the painter's back (a restore, another page).
    void ForgetState() { sentState.reset(); }
    void DrawLineDirect(std::string_view line, float x, float baselineY, const TextStyle& style);
    // The width of a line, measured once and kept.
    float LineWidth(std::string_view line, float size, bool bold);

    bool ready = false;
    std::string text; // NUL-terminated copy of the line being drawn
    Atlas atlas;
    std::unordered_map<std::uint64_t, float> widths;
    // The transform and alpha the context was last given: most shapes follow one under the same.
    std::optional<std::array<float, 7>> sentState;
};

} // namespace render
