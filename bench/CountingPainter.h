#pragma once
// A painter that draws nothing and only counts what it is asked to draw, on a target of the
// reference size: what the drawer itself costs, without any rasteriser.

#include "render/Painter.h"

#include <span>
#include <string_view>

namespace bench {

class CountingPainter final : public render::Painter {
public:
    int Width() const override { return 1080; }
    int Height() const override { return 1920; }
    long shapes = 0, texts = 0;

protected:
    void DoClear(render::Rgba) override {}
    void DoFillRect(const render::Rect&, render::Rgba, float) override { ++shapes; }
    void DoFillRectGradient(const render::Rect&, render::GradientAxis, std::span<const render::GradientStop>,
                            float) override {
        ++shapes;
    }
    void DoFillEllipse(render::Point, float, float, render::Rgba) override { ++shapes; }
    void DoFillPolygon(std::span<const render::Point>, render::Rgba) override { ++shapes; }
    void DoStrokePolyline(std::span<const render::Point>, float, render::Rgba, bool) override { ++shapes; }
    void DoDrawTextLine(std::string_view, float, float, const render::TextStyle&) override { ++texts; }
    float DoMeasureLine(std::string_view line, float size, bool) override {
        return static_cast<float>(line.size()) * size * 0.6f;
    }
    void OnClipChanged() override {}
};

} // namespace bench
