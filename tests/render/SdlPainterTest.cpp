#include "platform/desktop/SdlPainter.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <unistd.h>

using render::GradientAxis;
using render::GradientStop;
using render::Image;
using render::Point;
using render::Rect;
using render::Rgba;
using render::SdlPainter;
using render::TextAlign;
using render::TextStyle;

namespace {

constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kBlack{0, 0, 0, 1};
constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kGreen{0, 1, 0, 1};
constexpr Rgba kBlue{0, 0, 1, 1};

::testing::AssertionResult Near(Rgba actual, Rgba expected, float tolerance = 0.04f) {
    // The worst channel decides, alpha included, so three good channels cannot hide a bad one.
    const float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                              std::fabs(actual.b - expected.b), std::fabs(actual.a - expected.a)});
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ", " << actual.a << "), expected (" << expected.r << ", "
                                         << expected.g << ", " << expected.b << ", " << expected.a << ")";
}

// Pixels in the rectangle darker than mid-grey.
int DarkPixels(const Image& image, int x0, int y0, int x1, int y1) {
    // The right and bottom bounds are exclusive, and nothing is clamped: callers pass rectangles
    // inside the image.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba p = image.At(x, y);
            // A plain average of the channels, so pure red, at a third, also counts as dark.
            count += (p.r + p.g + p.b) / 3 < 0.5f ? 1 : 0;
        }
    return count;
}

class SdlPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        painter = SdlPainter::CreateOffscreen(200, 200);
        // A fatal failure in SetUp skips the test body, so tests may use the painter without
        // checking it.
        ASSERT_NE(painter, nullptr);
        painter->BeginFrame();
        painter->Clear(kWhite);
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Reads back while the frame is still open; several tests go on drawing afterwards.
    Image Pixels() { return painter->ReadPixels(); }

    std::unique_ptr<SdlPainter> painter;
};

TEST_F(SdlPainterTest, GradientsFollowTheirAxisAndEveryStop) {
    const std::array<GradientStop, 3> stops{GradientStop{0, kRed}, GradientStop{0.5f, kGreen},
                                            GradientStop{1, kBlue}};
    painter->FillRectGradient({0, 0, 100, 200}, GradientAxis::Vertical, stops);
    painter->FillRectGradient({100, 0, 100, 200}, GradientAxis::Horizontal, kBlack, kWhite);
    const Image image = Pixels();
    // The centre of row 1 lies at 1.5 / 200 of the height, already 0.015 on the way to green,
    // hence a tolerance instead of pure red.
    EXPECT_TRUE(Near(image.At(50, 1), kRed, 0.05f));
    // A middle stop shows pure at its offset: a quad with colours at its corners only would be purple here.
    EXPECT_TRUE(Near(image.At(50, 100), kGreen, 0.03f));
    EXPECT_TRUE(Near(image.At(50, 198), kBlue, 0.05f));
    // Row 50 is a quarter of the way down, so halfway between the stops at 0 and 0.5.
    EXPECT_TRUE(Near(image.At(50, 50), Rgba::Lerp(kRed, kGreen, 0.5f), 0.03f));
    // The horizontal one changes from left to right and not from top to bottom.
    EXPECT_TRUE(Near(image.At(150, 20), Rgba{0.5f, 0.5f, 0.5f}, 0.03f));
    EXPECT_TRUE(Near(image.At(150, 180), Rgba{0.5f, 0.5f, 0.5f}, 0.03f));
    // The gradient starts at x = 100, not at the target's edge: column 102 is 2.5 / 100 along it,
    // or 0.025, and column 198 is at 0.985.
    EXPECT_LT(image.At(102, 100).r, 0.05f);
    EXPECT_GT(image.At(198, 100).r, 0.95f);
}

TEST_F(SdlPainterTest, ShapesCoverTheirInsideOnly) {
    painter->FillRect({20, 20, 80, 50}, kBlue, 20);
    painter->FillCircle({150, 50}, 30, kRed);
    painter->FillEllipse({100, 150}, 60, 15, kGreen);
    const Image image = Pixels();
    // Rounded rectangle: filled in the middle and along the middle of each edge, not in the corners.
    EXPECT_TRUE(Near(image.At(60, 45), kBlue));
    EXPECT_TRUE(Near(image.At(60, 21), kBlue));
    EXPECT_TRUE(Near(image.At(21, 45), kBlue));
    // The corner's arc is centred on (40, 40) with radius 20. The centre of this pixel is 17.5
    // away in both directions, 24.7 along the diagonal, so it lies outside the arc though inside
    // the rectangle. The opposite corner below mirrors it.
    EXPECT_TRUE(Near(image.At(22, 22), kWhite));
    EXPECT_TRUE(Near(image.At(97, 67), kWhite));
    EXPECT_TRUE(Near(image.At(60, 72), kWhite));
    // Circle: inside at 0.95 r along a diagonal, outside in the corner of its bounding box.
    const float d = 30 * 0.95f / std::numbers::sqrt2_v<float>;
    // d is about 20.15, which gives pixel (170, 70). Its centre is 29 from the circle's centre,
    // just inside the radius of 30, so some edge smoothing may reach it and the tolerance is
    // wider.
    EXPECT_TRUE(Near(image.At(static_cast<int>(150 + d), static_cast<int>(50 + d)), kRed, 0.1f));
    EXPECT_TRUE(Near(image.At(125, 25), kWhite));
    EXPECT_TRUE(Near(image.At(182, 50), kWhite));
    // Ellipse: wide, not tall.
    EXPECT_TRUE(Near(image.At(155, 150), kGreen));
    // The ellipse reaches 60 to either side but only 15 up and down, to y = 165.
    EXPECT_TRUE(Near(image.At(100, 168), kWhite));
}

TEST_F(SdlPainterTest, ConcavePolygonsLeaveTheirNotchEmpty) {
    // A "C" open to the right; a fan from its first point would also cover the notch.
    const std::array<Point, 8> c{Point{180, 20}, {20, 20},  {20, 180}, {180, 180},
                                 {180, 140},     {60, 140}, {60, 60},  {180, 60}};
    painter->FillPolygon(c, kBlack);
    const Image image = Pixels();
    // The notch is 60..180 by 60..140. Two points inside it must stay white, while the spine on
    // the left and both arms must be black.
    EXPECT_TRUE(Near(image.At(120, 100), kWhite));
    EXPECT_TRUE(Near(image.At(170, 100), kWhite));
    EXPECT_TRUE(Near(image.At(40, 100), kBlack));
    EXPECT_TRUE(Near(image.At(120, 40), kBlack));
    EXPECT_TRUE(Near(image.At(120, 160), kBlack));
    EXPECT_TRUE(Near(image.At(10, 100), kWhite));
}

TEST_F(SdlPainterTest, EdgesAreSmoothedOverOnePixel) {
    // The edge runs through the middle of pixel column 10: it gets half the colour.
    painter->FillRect({10.5f, 20, 50, 50}, kBlack);
    const Image image = Pixels();
    EXPECT_TRUE(Near(image.At(10, 40), Rgba{0.5f, 0.5f, 0.5f}, 0.08f));
    // The columns on either side of the edge stay pure, so the smoothing is no wider than one
    // pixel.
    EXPECT_TRUE(Near(image.At(9, 40), kWhite));
    EXPECT_TRUE(Near(image.At(11, 40), kBlack));
}

TEST_F(SdlPainterTest, StrokesHaveTheirWidth) {
    painter->StrokeLine({20, 100}, {180, 100}, 6, kBlack);
    const std::array<Point, 3> corner{Point{20, 20}, {100, 20}, {100, 80}};
    painter->StrokePolyline(corner, 4, kRed);
    const Image image = Pixels();
    // 97..103 covered; the software rasteriser keeps vertices to half a pixel, so edges may move by as much.
    EXPECT_TRUE(Near(image.At(100, 98), kBlack));
    EXPECT_TRUE(Near(image.At(100, 101), kBlack));
    // The centre of row 104 is 1.5 pixels beyond the stroke's edge at 103, more than the half
    // pixel by which the edge may move; the row tested above the line has the same margin.
    EXPECT_TRUE(Near(image.At(100, 104), kWhite));
    EXPECT_TRUE(Near(image.At(100, 95), kWhite));
    EXPECT_TRUE(Near(image.At(10, 100), kWhite));
    // Both legs of the polyline and its mitred corner.
    EXPECT_TRUE(Near(image.At(60, 20), kRed));
    EXPECT_TRUE(Near(image.At(100, 50), kRed));
    // The centre of this pixel, (100.5, 19.5), lies past the end of the first leg and above the
    // start of the second, so it is red only if the join fills the corner.
    EXPECT_TRUE(Near(image.At(100, 19), kRed));
    // Exactly halfway between the polyline's last and first points: a stroke closed by mistake
    // would run through here.
    EXPECT_TRUE(Near(image.At(60, 50), kWhite));
}

TEST_F(SdlPainterTest, ClipsNestAndStopDrawing) {
    painter->PushClip({0, 0, 100, 200});
    painter->PushClip({50, 50, 100, 100}); // only 50..100 x 50..150 is left
    painter->FillRect({0, 0, 200, 200}, kBlack);
    painter->PopClip();
    // Only the inner clip has been popped, so the outer one applies again and cuts this strip at x
    // = 100.
    painter->FillRect({0, 0, 200, 20}, kRed);
    painter->PopClip();
    // Outside both clips, so it shows only if the last pop lifted clipping altogether.
    painter->FillRect({180, 180, 20, 20}, kBlue);
    const Image image = Pixels();
    EXPECT_TRUE(Near(image.At(75, 100), kBlack));
    EXPECT_TRUE(Near(image.At(45, 100), kWhite));
    EXPECT_TRUE(Near(image.At(125, 100), kWhite));
    EXPECT_TRUE(Near(image.At(75, 155), kWhite));
    EXPECT_TRUE(Near(image.At(50, 10), kRed));
    EXPECT_TRUE(Near(image.At(150, 10), kWhite));
    EXPECT_TRUE(Near(image.At(190, 190), kBlue));
}

TEST_F(SdlPainterTest, ClipsAreMovedByTheTransformAndTextIsClippedToo) {
    painter->PushTransform(render::Affine::Translate(100, 0));
    // Given in the moved frame, so on screen the clip is 100..150. The rectangle and the text
    // below start at -100, the screen's left edge, and run past the clip on both sides; whatever
    // is missing there was cut by the clip.
    painter->PushClip({0, 0, 50, 200});
    painter->FillRect({-100, 0, 300, 100}, kBlack);
    painter->DrawText("WWWWWWWWWW", {-100, 120}, TextStyle{.size = 40, .colour = kBlack});
    painter->PopClip();
    painter->PopTransform();
    const Image image = Pixels();
    EXPECT_TRUE(Near(image.At(120, 50), kBlack));
    EXPECT_TRUE(Near(image.At(20, 50), kWhite));
    EXPECT_TRUE(Near(image.At(170, 50), kWhite));
    EXPECT_GT(DarkPixels(image, 100, 110, 150, 170), 50);
    // No ink at all may appear to the left of the clip, nor to its right in the next check.
    EXPECT_EQ(DarkPixels(image, 0, 110, 100, 170), 0);
    EXPECT_EQ(DarkPixels(image, 150, 110, 200, 170), 0);
}

TEST_F(SdlPainterTest, ClearIgnoresTheClip) {
    painter->PushClip({0, 0, 10, 10});
    // The clip is still pushed here and covers 10 x 10 pixels, yet a pixel far outside it must
    // turn blue.
    painter->Clear(kBlue);
    painter->PopClip();
    EXPECT_TRUE(Near(Pixels().At(150, 150), kBlue));
}

TEST_F(SdlPainterTest, TransformsMoveTurnAndScaleShapes) {
    // Translated: a 20 x 20 square drawn at the origin lands at 10..30.
    painter->PushTransform(render::Affine::Translate(10, 10));
    painter->FillRect({0, 0, 20, 20}, kBlack);
    // Popped before the next push, as transforms nest and the turn below would otherwise be moved
    // by 10 as well.
    painter->PopTransform();
    // Turned a quarter clockwise about (100, 100): a bar to the right now points down.
    painter->PushTransform({100, 100}, std::numbers::pi_v<float> / 2);
    // With y pointing down, a positive angle turns clockwise: the bar ends up on 96..104 by
    // 100..180, which puts (100, 160) inside it.
    painter->FillRect({0, -4, 80, 8}, kRed);
    painter->PopTransform();
    // Scaled twice about (150, 30): a 10 x 10 square covers 150..170.
    painter->PushTransform({150, 30}, 0, {2, 2});
    painter->FillRect({0, 0, 10, 10}, kBlue);
    painter->PopTransform();
    const Image image = Pixels();
    EXPECT_TRUE(Near(image.At(20, 20), kBlack));
    EXPECT_TRUE(Near(image.At(5, 5), kWhite));
    EXPECT_TRUE(Near(image.At(100, 160), kRed));
    // Where the bar would be had it not been turned.
    EXPECT_TRUE(Near(image.At(160, 100), kWhite));
    EXPECT_TRUE(Near(image.At(165, 45), kBlue));
    EXPECT_TRUE(Near(image.At(173, 45), kWhite));
}

TEST_F(SdlPainterTest, GradientTurnsWithItsRectangle) {
    // Left to right in its own frame; turned a quarter clockwise, it runs from top to bottom.
    painter->PushTransform({150, 0}, std::numbers::pi_v<float> / 2);
    // The turn takes local (x, y) to (150 - y, x) on screen, so the rectangle covers 50..150 by
    // 0..200 and its left-to-right axis becomes the screen's rows.
    painter->FillRectGradient({0, 0, 200, 100}, GradientAxis::Horizontal, kBlack, kWhite);
    painter->PopTransform();
    const Image image = Pixels();
    EXPECT_LT(image.At(100, 5).r, 0.1f);
    EXPECT_TRUE(Near(image.At(100, 100), Rgba{0.5f, 0.5f, 0.5f}, 0.04f));
    // Two points on one row match closely, so no part of the change is left running across.
    EXPECT_TRUE(Near(image.At(60, 100), image.At(140, 100), 0.01f));
}

TEST_F(SdlPainterTest, AlphaFadesAndNests) {
    // Over black, a white shape's grey level equals the opacity it was drawn with, so the alphas
    // can be read straight from the pixels.
    painter->Clear(kBlack);
    painter->PushAlpha(0.5f);
    painter->FillRect({0, 0, 100, 100}, kWhite);
    // Nested alphas multiply: 0.5 x 0.5 leaves 0.25.
    painter->PushAlpha(0.5f);
    painter->FillRect({100, 0, 100, 100}, kWhite);
    painter->PopAlpha();
    painter->PopAlpha();
    // Both pushes are popped, so the fade here comes from the colour's own alpha, with the same
    // result as one push.
    painter->FillRect({0, 100, 100, 100}, kWhite.WithAlpha(0.5f));
    // Full white shows that the pops restored full opacity.
    painter->FillRect({100, 100, 100, 100}, kWhite);
    const Image image = Pixels();
    EXPECT_TRUE(Near(image.At(50, 50), Rgba{0.5f, 0.5f, 0.5f}, 0.02f));
    EXPECT_TRUE(Near(image.At(150, 50), Rgba{0.25f, 0.25f, 0.25f}, 0.02f));
    EXPECT_TRUE(Near(image.At(50, 150), Rgba{0.5f, 0.5f, 0.5f}, 0.02f));
    EXPECT_TRUE(Near(image.At(150, 150), kWhite));
}

TEST_F(SdlPainterTest, TextIsDrawnInsideItsMeasuredBox) {
    const TextStyle style{.size = 30, .colour = kBlack};
    const render::TextSize size = painter->MeasureText("Tollivar", 30);
    EXPECT_GT(size.width, 90);
    EXPECT_LT(size.width, 160);
    // The height comes from the font size and the line-height factor, not from the ink of these
    // letters.
    EXPECT_NEAR(size.height, 30 * render::Painter::kLineHeight, 0.01f);
    painter->DrawText("Tollivar", {20, 20}, style);
    const Image image = Pixels();
    const int x1 = static_cast<int>(20 + size.width), y1 = static_cast<int>(20 + size.height);
    EXPECT_GT(DarkPixels(image, 20, 20, x1 + 1, y1 + 1), 200);
    // Four strips, above, below, left and right of the box, must be empty. They start a pixel or
    // two away from it, leaving room for soft glyph edges.
    EXPECT_EQ(DarkPixels(image, 0, 0, 200, 18), 0);
    EXPECT_EQ(DarkPixels(image, 0, y1 + 2, 200, 200), 0);
    EXPECT_EQ(DarkPixels(image, 0, 0, 18, 200), 0);
    EXPECT_EQ(DarkPixels(image, x1 + 2, 0, 200, 200), 0);
}

TEST_F(SdlPainterTest, TextAlignsOnItsAnchor) {
    const float width = painter->MeasureText("123", 24).width;
    painter->DrawText("123", {100, 10}, TextStyle{.size = 24, .colour = kBlack, .align = TextAlign::Centre});
    painter->DrawText("123", {190, 60}, TextStyle{.size = 24, .colour = kBlack, .align = TextAlign::Right});
    painter->DrawText("123\n456", {10, 150},
                      TextStyle{.size = 24, .colour = kBlack, .baseline = render::TextBaseline::Middle});
    const Image image = Pixels();
    // Rounded down, so the regions below are widened by a pixel where ink is expected and keep
    // three pixels' distance where none may be.
    const int half = static_cast<int>(width / 2);
    // Centred text needs ink on both sides of x = 100 and none beyond half its width either way.
    EXPECT_GT(DarkPixels(image, 100 - half - 1, 10, 100, 40), 20);
    EXPECT_GT(DarkPixels(image, 100, 10, 100 + half + 1, 40), 20);
    EXPECT_EQ(DarkPixels(image, 0, 10, 100 - half - 3, 40), 0);
    EXPECT_EQ(DarkPixels(image, 100 + half + 3, 10, 200, 40), 0);
    // Right-aligned text ends at its anchor: ink up to x = 190 and nothing from 192 on.
    EXPECT_GT(DarkPixels(image, 190 - static_cast<int>(width), 60, 191, 90), 40);
    EXPECT_EQ(DarkPixels(image, 192, 60, 200, 90), 0);
    // Two lines centred on y = 150: one above, one below.
    EXPECT_GT(DarkPixels(image, 10, 120, 60, 150), 40);
    EXPECT_GT(DarkPixels(image, 10, 150, 60, 180), 40);
}

TEST_F(SdlPainterTest, BoldOutlineAndShadowAddInk) {
    // Clears first, so every style is measured alone, at the same place and with the same word.
    const auto ink = [&](const TextStyle& style) {
        painter->Clear(kWhite);
        painter->DrawText("Bills", {20, 60}, style);
        return DarkPixels(Pixels(), 0, 0, 200, 200);
    };
    const TextStyle plain{.size = 40, .colour = kBlack};
    TextStyle bold = plain;
    bold.bold = true;
    TextStyle outlined = plain;
    // White on white leaves no ink of its own, so the count for this style comes from the outline.
    outlined.colour = kWhite;
    outlined.outline = render::TextOutline{3, kBlack};
    TextStyle shadowed = plain;
    shadowed.shadow = render::TextShadow{{6, 6}, kBlack};
    const int plainInk = ink(plain);
    EXPECT_GT(plainInk, 100);
    EXPECT_GT(ink(bold), plainInk * 1.2);
    // White text with a black outline: the ink is the outline around the letters.
    EXPECT_GT(ink(outlined), plainInk);
    EXPECT_GT(ink(shadowed), plainInk * 1.3);
    // A red text over a black shadow can be told apart by colour, which the ink count cannot do as
    // it takes both for dark.
    shadowed.colour = kRed;
    painter->Clear(kWhite);
    painter->DrawText("Bills", {20, 60}, shadowed);
    const Image image = Pixels();
    int red = 0;
    for (int y = 50; y < 120; ++y)
        for (int x = 15; x < 150; ++x)
            red += Near(image.At(x, y), kRed, 0.1f) ? 1 : 0;
    EXPECT_GT(red, 100); // the text sits on top of its shadow
}

TEST_F(SdlPainterTest, LinesOfTextAreKeptInTheAtlasWhateverTheColour) {
    painter->DrawText("+1,250", {10, 10}, TextStyle{.size = 30, .colour = kBlack});
    // Taken after the first draw, which may have had to render the line.
    const size_t renders = painter->Texts().Renders();
    painter->DrawText("+1,250", {10, 60}, TextStyle{.size = 30, .colour = kRed});
    // Same text and size in another colour and place: the kept line is reused.
    EXPECT_EQ(painter->Texts().Renders(), renders);
    painter->DrawText("+1,251", {10, 110}, TextStyle{.size = 30, .colour = kRed});
    // One character differs, so it is another line and costs exactly one more render.
    EXPECT_EQ(painter->Texts().Renders(), renders + 1);

    // A one-page atlas of 128 x 128 holds a few lines; older frames' lines make room for new ones.
    painter->SetAtlasLimits({.pageSize = 128, .sharedPages = 1, .largePixels = 0, .largeFrom = 128});
    for (int i = 0; i < 50; ++i) {
        // Starting a frame on every pass turns the lines drawn before into older ones, which may
        // be evicted.
        painter->BeginFrame();
        painter->DrawText(std::to_string(i * 1111), {10, 150}, TextStyle{.size = 20, .colour = kBlack});
    }
    // Fifty different lines were drawn, so fewer than 20 left means that most had to go; the
    // eviction counter confirms it.
    EXPECT_LT(painter->Pictures().Pictures(), 20u);
    EXPECT_GT(painter->Pictures().Evictions(), 0u);
    const size_t before = painter->Texts().Renders();
    // The loop's last text, 49 x 1111, at the same size, so it must be found in the atlas.
    painter->DrawText("54439", {10, 150}, TextStyle{.size = 20, .colour = kBlack});
    EXPECT_EQ(painter->Texts().Renders(), before) << "the last line drawn is still kept";

    // Lines that no longer fit in this frame's atlas are still drawn.
    painter->Clear(kWhite);
    // There is no BeginFrame in this loop, so all twelve lines belong to one frame and cannot make
    // room for one another by age.
    for (int i = 0; i < 12; ++i)
        painter->DrawText(std::to_string(i * 7777), {10, 10.0f + 15.0f * i},
                          TextStyle{.size = 14, .colour = kBlack});
    const Image image = Pixels();
    // Every line has its own band of 15 rows, the last one ending at row 190, so a single missing
    // line is caught and named.
    for (int i = 0; i < 12; ++i)
        EXPECT_GT(DarkPixels(image, 0, 10 + 15 * i, 200, 25 + 15 * i), 10) << "line " << i;
}

TEST_F(SdlPainterTest, APictureLooksLikeWhatItPaintsAndIsPaintedOnce) {
    // Opaque and half-transparent shapes and a line of text, painted directly on the left and as a
    // picture on the right, in three frames: the two halves match and the picture is painted once.
    auto paint = [](render::Painter& p) {
        // Written against the Painter interface, so the very same calls can run on the target
        // directly and as the content of a picture.
        p.FillCircle({20, 20}, 15, kRed);
        p.FillRect({2, 28, 36, 8}, kBlue.WithAlpha(0.4f), 3);
        p.DrawText("$", {20, 20},
                   TextStyle{.size = 16,
                             .colour = kWhite,
                             .align = TextAlign::Centre,
                             .baseline = render::TextBaseline::Middle});
    };
    // The counter is compared with its value at the start, so only paintings caused here count.
    const std::size_t before = painter->PicturesPainted();
    Image image;
    for (int frame = 0; frame < 3; ++frame) {
        painter->BeginFrame();
        painter->Clear({0.9f, 0.9f, 0.3f, 1});
        painter->PushTransform(Point{10, 10});
        paint(*painter);
        painter->PopTransform();
        painter->PushTransform(Point{110, 10});
        // The number identifies the picture from frame to frame. The first frame paints it and the
        // next two must show the kept one.
        painter->DrawPicture(42, {0, 0, 40, 40}, paint);
        painter->PopTransform();
        image = Pixels();
    }
    // Three frames, one painting.
    EXPECT_EQ(painter->PicturesPainted(), before + 1);
    // Compares each pixel of the left half with the one 100 to its right; fewer than 40 may
    // differ, which leaves room for slight differences along soft edges.
    int differ = 0;
    for (int y = 10; y < 50; ++y)
        for (int x = 10; x < 50; ++x)
            differ += Near(image.At(x, y), image.At(x + 100, y), 0.08f) ? 0 : 1;
    EXPECT_LT(differ, 40) << "of 1600 pixels";
    // Local (4, 32): on the faded blue bar but outside the circle. A fade applied twice, or
    // blended with the picture's empty background, would miss the expected mix of about (0.54,
    // 0.54, 0.58).
    EXPECT_TRUE(Near(image.At(114, 42), Rgba::Lerp({0.9f, 0.9f, 0.3f, 1}, kBlue, 0.4f), 0.06f));

    // Twice as large it is painted again, at its new size; a turned one uses the same picture.
    painter->PushTransform({0, 100}, 0, {2, 2});
    // At scale 2 the 40 x 40 box covers 80 x 80 pixels, so the picture kept so far is too small.
    painter->DrawPicture(42, {0, 0, 40, 40}, paint);
    painter->PopTransform();
    EXPECT_EQ(painter->PicturesPainted(), before + 2);
    painter->PushTransform({150, 100}, 0.5f);
    // Back at scale 1 and turned by half a radian, it adds no painting: the count stays where the
    // doubled one left it.
    painter->DrawPicture(42, {0, 0, 40, 40}, paint);
    painter->PopTransform();
    EXPECT_EQ(painter->PicturesPainted(), before + 2);
}

TEST_F(SdlPainterTest, APictureAtItsSizeLandsTexelForPixelWhereverItIsPlaced) {
    // Faded stripes one pixel wide, placed between pixels, come out as they do placed on the pixel
    // nearest: never a blur of neighbouring texels, never shifted by more than half a pixel.
    auto stripes = [](render::Painter& p) {
        // Neighbouring columns differ completely, so any blending between texels or shift by a
        // column changes the colours plainly.
        for (int x = 0; x < 20; ++x)
            p.FillRect({static_cast<float>(x), 0, 1, 10}, x % 2 == 0 ? kRed : kBlue);
    };
    auto draw = [&](Point at) {
        painter->PushTransform(at);
        painter->PushAlpha(0.5f);
        painter->DrawPicture(7, {0, 0, 20, 10}, stripes);
        painter->PopAlpha();
        painter->PopTransform();
    };
    for (const Point at : {Point{10.5f, 20.5f}, Point{30.4f, 50.7f}, Point{60.6f, 80.2f}}) {
        // The three places round to (11, 21), (30, 51) and (61, 80), covering a tie as well as
        // rounding up and down.
        const Point nearest{std::round(at.x), std::round(at.y)};
        // The reference has the picture on whole pixels at both places. The second image repeats
        // the left one and puts the right one at the fractional place, so the two may differ only
        // through the placement.
        draw(nearest);
        draw({nearest.x + 100, nearest.y});
        const Image reference = Pixels();
        painter->Clear(kWhite);
        draw(nearest);
        draw({at.x + 100, at.y});
        const Image image = Pixels();
        int differ = 0;
        // Two pixels wider than the 20 x 10 picture on every side, so ink spilling past its edges
        // is noticed too.
        for (int y = static_cast<int>(nearest.y) - 2; y < static_cast<int>(nearest.y) + 12; ++y)
            for (int x = static_cast<int>(nearest.x) + 98; x < static_cast<int>(nearest.x) + 122; ++x)
                differ += Near(image.At(x, y), reference.At(x, y), 0.02f) ? 0 : 1;
        EXPECT_EQ(differ, 0) << "pixels of the picture at " << at.x << ", " << at.y;
        // The next place needs white paper again, as its reference is drawn without clearing
        // first.
        painter->Clear(kWhite);
    }
}

TEST_F(SdlPainterTest, ScaledTextIsRenderedAtItsOnScreenSize) {
    painter->PushTransform({10, 10}, 0, {3, 3});
    painter->DrawText("8", {0, 0}, TextStyle{.size = 20, .colour = kBlack});
    painter->PopTransform();
    const Image image = Pixels();
    // A 60-pixel "8" is taller than 30 pixels of ink; its width on screen is three times the measure.
    int top = -1, bottom = -1;
    // Finds the first and last rows with ink. If nothing was drawn both stay at -1, their
    // difference is 0 and the height check fails.
    for (int y = 0; y < 200; ++y)
        if (DarkPixels(image, 0, y, 200, y + 1) > 0) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    EXPECT_GT(bottom - top, 30);
    EXPECT_GT(DarkPixels(image, 0, 0, 200, 200), 300);
}

TEST_F(SdlPainterTest, UnbalancedPopsAreReportedNotFatal) {
    // Nothing has been pushed, so each of these three pops is one too many and must log an error.
    painter->PopClip();
    painter->PopTransform();
    painter->PopAlpha();
    painter->PushAlpha(0.1f);
    painter->BeginFrame(); // reports the open push and starts clean
    painter->FillRect({0, 0, 10, 10}, kBlack);
    // Had the alpha of 0.1 survived into the new frame, this pixel would be a light grey of 0.9
    // instead of black.
    EXPECT_TRUE(Near(Pixels().At(5, 5), kBlack));
    int errors = 0;
    for (const engine::LogLine& line : engine::Log::Lines())
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    // Three pops without a push and one push left open at BeginFrame.
    EXPECT_EQ(errors, 4);
}

TEST_F(SdlPainterTest, WritePngWritesWhatWasDrawn) {
    // Covers the left half only; the right half stays white, so the file can be checked for two
    // colours.
    painter->FillRect({0, 0, 100, 200}, kRed);
    // The process id keeps test runs going on at the same time from overwriting each other's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tollivar-painter-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(painter->WritePng(path.string()));
    png_image png{};
    // libpng's simplified API wants the struct zeroed and its version set before the first call.
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, path.string().c_str()));
    EXPECT_EQ(png.width, 200u);
    EXPECT_EQ(png.height, 200u);
    // Must be set between the two read calls: it selects the layout libpng converts to, and
    // PNG_IMAGE_SIZE is worked out from it, here 200 x 200 x 4 = 160000 bytes.
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    // A row stride of 0 means rows packed without gaps, which the index sums below rely on.
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr));
    std::filesystem::remove(path);
    // Row 100, column 50, four bytes a pixel, the last term picking the channel. Column 150 is in
    // the white half, where a green of 255 tells it from the red one.
    EXPECT_EQ(pixels[(100 * 200 + 50) * 4 + 0], 255);
    EXPECT_EQ(pixels[(100 * 200 + 50) * 4 + 1], 0);
    EXPECT_EQ(pixels[(100 * 200 + 150) * 4 + 1], 255);
    EXPECT_EQ(pixels[(100 * 200 + 150) * 4 + 3], 255);

    // A file that cannot be created is reported through the return value.
    EXPECT_FALSE(painter->WritePng("/nonexistent-dir/x.png"));
}

} // namespace
