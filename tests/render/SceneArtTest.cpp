#include "render/SceneArt.h"
#include "SlotPainter.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using render::Rgba;
using render::art::FadedPuff;
using render::art::PuffDiscs;
using render::art::PuffLook;

// `top` laid over `under` (straight colours, the canvas' source-over).
Rgba Over(Rgba top, Rgba under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0)
        return {0, 0, 0, 0};
    auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

Rgba Faded(Rgba c, float fade) {
    return c.WithAlpha(c.a * fade);
}

void ExpectNear(Rgba got, Rgba want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

// The two discs filled one over the other on the screen show what the puff's picture (the discs
// painted unfaded, then drawn faded as one) shows, at every fade and over any ground.
TEST(SceneArtTest, APuffFilledDirectlyShowsWhatItsFadedPictureShows) {
    const std::array colours{Rgba::FromHex(0xff8c1a), Rgba::FromHex(0x7f8c8d), Rgba{1, 1, 1}, Rgba{0, 0, 0}};
    const std::array grounds{Rgba{0, 0, 0}, Rgba{1, 1, 1}, Rgba::FromHex(0x2c3e50),
                             Rgba{0.2f, 0.9f, 0.4f, 0}};
    const std::array fades{1.0f, 0.9f, 0.5f, 0.2f, 0.05f, 0.003f, 0.0f};
    for (Rgba colour : colours) {
        const PuffDiscs look = PuffLook(colour);
        const Rgba picture = Over(look.core, look.rim); // the picture's pixels where the core lies
        for (float fade : fades) {
            const PuffDiscs faded = FadedPuff(look, fade);
            for (Rgba ground : grounds) {
                const std::string what = "fade " + std::to_string(fade) + " ground alpha " +
                                         std::to_string(ground.a) + " colour r " + std::to_string(colour.r);
                ExpectNear(Over(faded.rim, ground), Over(Faded(look.rim, fade), ground), "rim, " + what);
                ExpectNear(Over(faded.core, Over(faded.rim, ground)), Over(Faded(picture, fade), ground),
                           "core, " + what);
            }
        }
    }
}

TEST(SceneArtTest, AnUnfadedPuffKeepsItsOwnDiscs) {
    const PuffDiscs look = PuffLook(Rgba::FromHex(0xf1c40f));
    const PuffDiscs same = FadedPuff(look, 1);
    ExpectNear(same.rim, look.rim, "rim");
    ExpectNear(same.core, look.core, "core");
}

// A small unfaded bill in the air is three plain fills where plain shapes are cheaper, however it
// turns; a fading one (whose shapes would show through each other) and any bill on a backend that
// turns pictures cheaply come from a kept picture.
TEST(SceneArtTest, ABillInTheAirIsFilledPlainOnlyWhereThatShowsTheSame) {
    struct Case {
        const char* what;
        bool plain;
        float fade;
        bool filled;
    };
    const Case cases[] = {
        {"unfaded, plain shapes preferred", true, 1, true},
        {"fading, plain shapes preferred", true, 0.5f, false},
        {"unfaded, pictures preferred", false, 1, false},
    };
    for (const Case& c : cases) {
        render::test::SlotPainter painter({.plain = c.plain});
        painter.BeginFrame();
        painter.PushTransform(render::Affine::Translate(300, 400) * render::Affine::Rotate(0.8f));
        render::art::DrawBillInAir(painter, render::art::Sprite::BillGreen, {-30, -15, 60, 30}, c.fade, 0);
        painter.PopTransform();
        painter.EndFrame();
        EXPECT_EQ(painter.fills, c.filled ? 3 : 0) << c.what;
        EXPECT_EQ(painter.shownWidths.size(), c.filled ? 0u : 1u) << c.what;
    }
}

} // namespace
