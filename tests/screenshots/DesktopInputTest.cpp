// Window points reach the game on the reference screen: fitted, high-density aware, y up. Keys stand
// in for the stage's touches and the menu's button, Space only while it is not the developer's.
#include "DesktopInput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DesktopInput, WindowPointsLandOnTheReferenceScreen) {
    struct Case {
        const char* what;
        int windowW, windowH, outputW, outputH;
        float x, y;       // window coordinates
        float refX, refY; // expected reference point
    };
    // The wide window fits by height: 960 px for 1920 units is 0.5 px a unit, so the 1080 units
    // take 540 px and leave 230 each side. Hence x 230 maps to 0, and x 0 to -230 / 0.5 = -460.
    // The tall window leaves 100 px above, so y 0 maps to 1920 + 200 = 2120.
    const Case cases[] = {
        {"the first window, its top-left corner", 540, 960, 540, 960, 0, 0, 0, 1920},
        {"the first window, its centre", 540, 960, 540, 960, 270, 480, 540, 960},
        {"a double-density screen", 540, 960, 1080, 1920, 135, 720, 270, 480},
        {"a wide window: more shows left and right", 1000, 960, 1000, 960, 230, 960, 0, 0},
        {"beside the reference screen, off its left edge", 1000, 960, 1000, 960, 0, 480, -460, 960},
        {"a tall window: more shows above and below", 540, 1160, 540, 1160, 540, 100, 1080, 1920},
        {"above the reference screen", 540, 1160, 540, 1160, 270, 0, 540, 2120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fit is in output pixels, while c.x and c.y are window units; at double density 135
        // is pixel 270.
        const render::ScreenFit fit = render::FitScreen(c.outputW, c.outputH);
        const engine::Vector2 p =
            desktop::WindowToReference(fit, c.x, c.y, c.windowW, c.windowH, c.outputW, c.outputH);
        EXPECT_NEAR(p.x, c.refX, 0.5f);
        EXPECT_NEAR(p.y, c.refY, 0.5f);
    }
}

TEST(DesktopInput, StageKeysLeaveSpaceToTheDeveloperKeys) {
    using desktop::StageKey;
    struct Case {
        SDL_Keycode key;
        bool developerKeys;
        std::optional<StageKey> expected;
    };
    const Case cases[] = {
        {SDLK_RETURN, false, StageKey::Throw}, {SDLK_RETURN, true, StageKey::Throw},
        {SDLK_t, false, StageKey::Throw},      {SDLK_SPACE, false, StageKey::Throw},
        {SDLK_SPACE, true, std::nullopt},      {SDLK_s, false, StageKey::Swipe},
        {SDLK_DOWN, true, StageKey::Swipe},    {SDLK_m, false, StageKey::Menu},
        {SDLK_ESCAPE, false, StageKey::Menu},  {SDLK_UP, true, std::nullopt},
        {SDLK_RIGHT, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + (c.developerKeys ? " with --dev" : ""));
        EXPECT_EQ(desktop::MapStageKey(c.key, c.developerKeys), c.expected);
    }
}

} // namespace
