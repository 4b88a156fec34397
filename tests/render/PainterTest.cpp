#include "SlotPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using render::Affine;
using render::Painter;
using render::test::SlotPainter;

// A 100-unit wide picture shown for a number of frames, each with the transform `at(frame)`.
template <class At> std::vector<int> Show(SlotPainter& painter, int frames, At at) {
    for (int frame = 0; frame < frames; ++frame) {
        painter.BeginFrame();
        painter.PushTransform(at(frame));
        painter.DrawPicture(7, {0, 0, 100, 40}, [](Painter&) {});
        painter.PopTransform();
        painter.EndFrame();
    }
    return painter.shownWidths;
}

// How wide the 100-unit picture is made when it shows at `scale`: at the quarter-octave step at or
// above it, or at exactly that size.
int Stepped(float scale) {
    return static_cast<int>(std::ceil(100 * std::exp2(std::ceil(std::log2(scale) * 4) / 4) - 1e-3f));
}
int Exact(float scale) {
    return static_cast<int>(std::ceil(100 * scale - 1e-3f));
}

// 0.6 lies well below its step (0.707): 60 pixels made exactly, 71 from the step.
TEST(PainterTest, APictureShownUprightAtOneSizeIsMadeAtThatSizeOnceItStays) {
    SlotPainter painter({.exact = true});
    const std::vector<int> widths = Show(painter, 6, [](int) { return Affine::Scale(0.6f, 0.6f); });
    const int s = Stepped(0.6f), e = Exact(0.6f);
    ASSERT_NE(s, e);
    EXPECT_EQ(widths, (std::vector<int>{s, s, s, e, e, e}));
}

TEST(PainterTest, APictureThatGrowsTurnsOrStretchesKeepsToItsSteps) {
    struct Case {
        const char* what;
        bool exact;
        Affine (*at)(int frame);
    };
    const Case cases[] = {
        {"growing", true,
         [](int frame) { return Affine::Scale(0.6f + 0.001f * frame, 0.6f + 0.001f * frame); }},
        {"turned", true, [](int) { return Affine::Rotate(0.3f) * Affine::Scale(0.6f, 0.6f); }},
        {"stretched", true, [](int) { return Affine::Scale(0.6f, 0.72f); }},
        {"on a backend that resamples cheaply", false, [](int) { return Affine::Scale(0.6f, 0.6f); }},
    };
    for (const Case& c : cases) {
        SlotPainter painter({.exact = c.exact});
        const std::vector<int> widths = Show(painter, 6, c.at);
        ASSERT_EQ(widths.size(), 6u) << c.what;
        for (int frame = 0; frame < 6; ++frame) {
            const float scale = c.at(frame).LengthScale();
            ASSERT_NE(Stepped(scale), Exact(scale)) << c.what;
            EXPECT_EQ(widths[static_cast<std::size_t>(frame)], Stepped(scale))
                << c.what << ", frame " << frame;
        }
    }
}

} // namespace

// What an opaque picture hides: all it covers when copied onto whole pixels, a pixel less on each
// side when resampled, nothing when turned or flipped.
TEST(PainterTest, AnOpaquePictureHidesThePixelsItCoversWhole) {
    using render::PixelRect;
    struct Case {
        const char* what;
        Affine map;
        render::Rect local;
        PixelRect hidden;
    };
    const Case cases[] = {
        {"copied onto whole pixels", Affine::Translate(-5, -5), {0, 0, 110, 60}, {-5, -5, 110, 60}},
        {"half a pixel off", Affine::Translate(0.5f, 0), {0, 0, 100, 40}, {2, 1, 97, 38}},
        {"stretched", Affine::Scale(2, 2), {0, 0, 50, 20}, {1, 1, 98, 38}},
        {"turned", Affine::Rotate(0.01f), {0, 0, 100, 40}, {}},
        {"flipped", Affine::Scale(-1, 1), {0, 0, 100, 40}, {}},
        {"thinner than its edges", Affine::Scale(1.5f, 1.5f), {0, 0, 1, 40}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(render::CoveredPixels(c.map, c.local), c.hidden);
    }
    EXPECT_TRUE(render::Contains({0, 0, 10, 10}, {0, 0, 10, 10}));
    EXPECT_FALSE(render::Contains({0, 0, 10, 10}, {0, 0, 10, 11}));
    EXPECT_FALSE(render::Contains({}, {}));
}
