#include "render/SceneRenderer.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ReducedMotion.h"
#include "engine/Scene.h"
#include "engine/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/desktop/SdlPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using engine::GameObject;
using render::Image;
using render::SdlPainter;

namespace {

// A scene with a reference-sized canvas; each test adds its widgets under it.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine.RegisterScene("Test", [this](engine::Scene& scene) {
            canvas = &scene.CreateObject("Canvas");
            canvas->AddComponent<engine::Canvas>();
            canvas->transform().SetSizeDelta({1080, 1920});
            // Half of 1080 x 1920, which puts the canvas's middle at the middle of the reference
            // screen.
            canvas->transform().SetLocalPosition({540, 960, 0});
            return true;
        });
        // A fatal failure here makes gtest skip the test body, so no test goes on to dereference a
        // null canvas.
        ASSERT_TRUE(engine.LoadScene("Test"));
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // A red image filling its parent.
    engine::Image& RedFill(GameObject& parent, const char* name) {
        GameObject& o = parent.AddChild(name);
        // Anchors on opposite corners with a zero size delta take the parent's whole size,
        // whatever it is.
        o.transform().SetAnchors({0, 0}, {1, 1});
        o.transform().SetSizeDelta({0, 0});
        auto& image = o.AddComponent<engine::Image>();
        image.color = engine::Color(1, 0, 0, 1);
        return image;
    }

    // The default target is a tenth of the reference in both directions, so 100 reference units
    // become 10 pixels. Every call replaces the painter, so nothing drawn earlier can leak into
    // the next count.
    Image Draw(int w = 108, int h = 192) {
        painter = SdlPainter::CreateOffscreen(w, h);
        EXPECT_NE(painter, nullptr);
        painter->BeginFrame();
        renderer.Draw(*engine.activeScene(), *painter, w, h);
        painter->EndFrame();
        return painter->ReadPixels();
    }

    static int Count(const Image& image, const std::function<bool(render::Rgba)>& test) {
        int n = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                n += test(image.At(x, y)) ? 1 : 0;
        return n;
    }
    // Strict enough that red blended half and half with another colour, as on a soft edge, is not
    // counted.
    static bool IsRed(render::Rgba c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; }

    engine::Engine engine;
    GameObject* canvas = nullptr;
    render::SceneRenderer renderer;
    std::unique_ptr<SdlPainter> painter;
};

TEST_F(SceneRendererTest, WidgetsUnderAnInactiveParentAreNotDrawn) {
    GameObject& panel = canvas->AddChild("Panel");
    panel.transform().SetAnchors({0, 0}, {1, 1});
    panel.transform().SetSizeDelta({0, 0});
    RedFill(panel, "Fill");
    // The fill itself stays active; it must vanish because its parent is inactive, and come back
    // with it.
    panel.SetActive(false);
    EXPECT_EQ(Count(Draw(), IsRed), 0);
    panel.SetActive(true);
    // 97 percent of 20736 pixels is 20113 in whole numbers. The one-pixel border of the target has
    // 596 pixels, so even if none of it counts as red the test still passes.
    EXPECT_GT(Count(Draw(), IsRed), 108 * 192 * 97 / 100); // all but the soft rim
}

TEST_F(SceneRendererTest, AFilledImageDrawsItsShare) {
    engine::Image& image = RedFill(*canvas, "Bar");
    image.type = engine::Image::Type::Filled;
    struct Case {
        engine::Image::FillMethod method;
        int origin;
        float amount;
        // Where a pixel must be red, and where it must not.
        int inX, inY, outX, outY;
    };
    using M = engine::Image::FillMethod;
    // Sample points follow from the share of 108 x 192. A quarter from the left is columns 0 to
    // 26, so x = 5 is red and x = 40 is not; from the right it is columns 81 to 107. Pixel rows
    // count downwards, so the bottom half is rows 96 to 191.
    const Case cases[] = {
        {M::Horizontal, 0, 0.25f, 5, 96, 40, 96},   // from the left
        {M::Horizontal, 1, 0.25f, 100, 96, 60, 96}, // from the right
        {M::Vertical, 0, 0.5f, 54, 180, 54, 20},    // from the bottom
        {M::Radial360, 0, 0.5f, 20, 96, 88, 96},    // clockwise from the bottom: the left half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        const Image pixels = Draw();
        const float share = static_cast<float>(Count(pixels, IsRed)) / (108.0f * 192.0f);
        // The tolerance of 0.03 is about 622 pixels, room for the soft edges of the filled part.
        EXPECT_NEAR(share, c.amount, 0.03f);
        EXPECT_TRUE(IsRed(pixels.At(c.inX, c.inY)));
        EXPECT_FALSE(IsRed(pixels.At(c.outX, c.outY)));
    }
    // The radial method of the last case is still set, so this checks the empty end of that one.
    image.fillAmount = 0;
    EXPECT_EQ(Count(Draw(), IsRed), 0);
}

TEST_F(SceneRendererTest, TheCanvasFillsEveryShapeAndEdgeWidgetsFollowTheEdges) {
    // A stretched red backdrop, a blue bar along the top and a green one along the bottom, each
    // 100 reference pixels high: in every window shape the red fills the target, no black shows,
    // and the bars stay on the window's edges, inside it.
    RedFill(*canvas, "Screen");
    // Both anchors share one y, so the width stretches with the canvas while the height stays the
    // 100 of the size delta. The pivot on that same edge makes the bar grow inwards: at anchorY 1
    // it hangs down from the top.
    auto bar = [&](const char* name, float anchorY, engine::Color colour) {
        GameObject& o = canvas->AddChild(name);
        o.transform().SetAnchors({0, anchorY}, {1, anchorY});
        o.transform().SetPivot({0.5f, anchorY});
        o.transform().SetSizeDelta({0, 100});
        o.AddComponent<engine::Image>().color = colour;
    };
    bar("Top", 1, {0, 0, 1, 1});
    bar("Bottom", 0, {0, 1, 0, 1});
    struct Case {
        int w, h;
    };
    // One target narrower than the reference's 9:16, one of exactly that shape, a square and a
    // very wide one.
    for (const Case c : {Case{390, 844}, Case{108, 192}, Case{400, 400}, Case{1000, 300}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        engine::Screen::SetWindowSize(c.w, c.h);
        const Image pixels = Draw(c.w, c.h);
        const auto black = [](render::Rgba p) { return p.r < 0.05f && p.g < 0.05f && p.b < 0.05f; };
        EXPECT_EQ(Count(pixels, black), 0);
        // The fit is that of the Draw just made. At 108 x 192 the scale is 0.1 and the band 10
        // pixels, so the bars are sampled at rows 5 and 186, their middles.
        const float band = 100 * renderer.fit().scale; // target pixels
        EXPECT_GT(pixels.At(c.w / 2, static_cast<int>(band / 2)).b, 0.9f) << "the top bar at the top edge";
        EXPECT_GT(pixels.At(c.w / 2, c.h - 1 - static_cast<int>(band / 2)).g, 0.9f)
            << "the bottom bar at the bottom";
        EXPECT_TRUE(IsRed(pixels.At(c.w / 2, c.h / 2)));
        // The reference screen's corners still map to the reference's corners, y up.
        const render::Rect ref = renderer.fit().Reference();
        const engine::Vector2 topLeft = renderer.fit().ToReference(ref.x, ref.y);
        const engine::Vector2 bottomRight = renderer.fit().ToReference(ref.Right(), ref.Bottom());
        EXPECT_NEAR(topLeft.x, 0, 0.5f);
        EXPECT_NEAR(topLeft.y, 1920, 0.5f);
        EXPECT_NEAR(bottomRight.x, 1080, 0.5f);
        EXPECT_NEAR(bottomRight.y, 0, 0.5f);
    }
    // The window size is static and would otherwise carry over into later tests.
    engine::Screen::SetWindowSize(0, 0);
}

TEST_F(SceneRendererTest, AShowAnimatorHidesItsTitleUntilItShows) {
    engine::Image& title = RedFill(*canvas, "Title");
    auto& animator = title.gameObject().AddComponent<engine::Animator>();
    // The state lasts one second and then leads on to "Idle"; the step counts below are chosen
    // around that second.
    animator.AddState("Show", 1.0f, false, "Idle");
    animator.AddTriggerTransition("Start", "Show");
    EXPECT_EQ(Count(Draw(), IsRed), 0);
    animator.SetTrigger("Start");
    for (int i = 0; i < 30; ++i)
        engine.Step(1.0f / 60); // half-way through the moment it shows
    ASSERT_EQ(animator.currentState(), "Show");
    // Looser than IsRed, as the title may not be at full strength half a second in; more than half
    // of the target must still show it.
    EXPECT_GT(Count(Draw(), [](render::Rgba p) { return p.r > 0.5f && p.g < 0.2f; }), 108 * 192 / 2);
    // Together with the first 30 steps this makes 70 / 60, about 1.17 seconds, past the end of the
    // state.
    for (int i = 0; i < 40; ++i)
        engine.Step(1.0f / 60);
    EXPECT_EQ(Count(Draw(), IsRed), 0);
}

TEST_F(SceneRendererTest, ADisabledButtonIsTinted) {
    engine::Image& back = RedFill(*canvas, "Button");
    auto& button = back.gameObject().AddComponent<engine::Button>();
    // The tint is applied to this graphic, here the image on the button's own object.
    button.targetGraphic = &back;
    EXPECT_GT(Count(Draw(), IsRed), 108 * 192 * 97 / 100);
    button.interactable = false;
    const Image pixels = Draw();
    EXPECT_EQ(Count(pixels, IsRed), 0);
    // IsRed needs more than 0.9, so the zero count could be met by a slight tint; the centre pixel
    // must be clearly darker.
    EXPECT_LT(pixels.At(54, 96).r, 0.85f);
}

TEST_F(SceneRendererTest, ALabelThatFitsItsBoxShrinksIntoIt) {
    // A button's label longer than the button: with best fit no ink falls outside the box (drawn at
    // the reference size, the box 300 x 80 at the centre); without it the label spills over.
    GameObject& label = canvas->AddChild("Label");
    label.transform().SetSizeDelta({300, 80});
    auto& text = label.AddComponent<engine::Text>();
    text.text = "FIGHT THE BOSS";
    text.fontSize = 56;
    text.bold = true;
    text.color = engine::Color(1, 0, 0, 1);
    // At 1080 x 1920 one reference unit is one pixel, so the box spans 540 ± 150 by 960 ± 40:
    // columns 390 to 689 and rows 920 to 999.
    auto inkOutside = [&](const Image& pixels) {
        int n = 0;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                if (IsRed(pixels.At(x, y)) && (x < 390 || x >= 690 || y < 920 || y >= 1000))
                    ++n;
        return n;
    };
    // Proves that the text is too long at size 56; otherwise the zero below would say nothing
    // about best fit.
    EXPECT_GT(inkOutside(Draw(1080, 1920)), 100);
    text.bestFit = true;
    const Image fitted = Draw(1080, 1920);
    EXPECT_EQ(inkOutside(fitted), 0);
    EXPECT_GT(Count(fitted, IsRed), 2000) << "still drawn, smaller";
}

} // namespace

namespace {

// A calm frame (reduced motion) draws a flash faint: a glow in the middle of a black screen is
// a dim halo, where a moving frame shows it bright.
TEST_F(SceneRendererTest, ACalmFrameDrawsAFlashFaint) {
    GameObject& back = canvas->AddChild("Back");
    back.transform().SetAnchors({0, 0}, {1, 1});
    back.transform().SetSizeDelta({0, 0});
    back.AddComponent<engine::Image>().color = engine::Color(0, 0, 0, 1);
    GameObject& glow = canvas->AddChild("Glow");
    glow.transform().SetSizeDelta({600, 600});
    auto& image = glow.AddComponent<engine::Image>();
    image.sprite = engine::Texture::Named("Glow");
    auto middle = [](const Image& pixels) { return pixels.At(pixels.width / 2, pixels.height / 2).r; };
    const float moving = middle(Draw());
    engine::ReducedMotion::Set(true);
    const float calm = middle(Draw());
    engine::ReducedMotion::Set(false);
    EXPECT_GT(moving, 0.2f);
    EXPECT_LT(calm, moving * 0.6f);
}

} // namespace
