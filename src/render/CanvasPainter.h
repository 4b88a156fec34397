#pragma once

// The web backend of Painter: an HTML5 canvas' 2D context, one JavaScript call per shape or line of
// text. Built only for the web (emscripten). The canvas keeps its own size in pixels; the page sets
// it (for example to the screen size times devicePixelRatio) and the painter follows.

#include "render/Painter.h"

#include <string>

namespace render {

class CanvasPainter final : public Painter {
public:
    // Draws on the first element matching the CSS selector, or on Module.canvas if none does.
    explicit CanvasPainter(const std::string& canvasSelector = "#canvas");

    // False (logged) when no canvas or no 2D context was found; drawing then does nothing.
    bool Ready() const { return ready; }

    int Width() const override;
    int Height() const override;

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

private:
    // Sends the current transform and alpha to the context.
    void ApplyState();

    bool ready = false;
    std::string text; // NUL-terminated copy of the line being drawn
};

} // namespace render
