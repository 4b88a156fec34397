#pragma once

// A painter for tests: it keeps pictures in books only, draws nothing, and notes what it was asked
// to fill and which pictures to show.

#include "render/Atlas.h"
#include "render/Painter.h"

#include <vector>

namespace render::test {

class SlotPainter final : public Painter, private AtlasPages {
public:
    struct Backend {
        bool exact = false; // prefers exact pictures
        bool plain = false; // prefers plain shapes
    };
    explicit SlotPainter(Backend backend) : backend_(backend), atlas_(*this) {}

    int Width() const override { return 1080; }
    int Height() const override { return 1920; }
    bool PrefersExactPictures() const override { return backend_.exact; }
    bool PrefersPlainShapes() const override { return backend_.plain; }

    std::vector<int> shownWidths; // of each picture shown, in its pixels
    int fills = 0;                // shapes filled outside pictures

protected:
    void DoClear(Rgba) override {}
    void DoFillRect(const Rect&, Rgba, float) override { Filled(); }
    void DoFillRectGradient(const Rect&, GradientAxis, std::span<const GradientStop>, float) override {
        Filled();
    }
    void DoFillEllipse(Point, float, float, Rgba) override { Filled(); }
    void DoFillPolygon(std::span<const Point>, Rgba) override { Filled(); }
    void DoStrokePolyline(std::span<const Point>, float, Rgba, bool) override { Filled(); }
    void DoDrawTextLine(std::string_view, float, float, const TextStyle&) override { Filled(); }
    float DoMeasureLine(std::string_view, float, bool) override { return 0; }
    void OnClipChanged() override {}
    Atlas* PictureAtlas() override { return &atlas_; }
    void DrawSlot(const AtlasSlot& slot, const Rect&, bool) override { shownWidths.push_back(slot.w); }

private:
    bool CreatePage(int, int, int) override { return true; }
    void ClearPage(int) override {}
    void DestroyPage(int) override {}
    void Filled() {
        if (!PaintingPicture())
            ++fills;
    }

    Backend backend_;
    Atlas atlas_;
};

} // namespace render::test
