// A window's frame is drawn again only where it changed (or, changed all over, whole and straight
// to the window, its kept copy made again later); what it shows must be, pixel for pixel, what
// drawing the whole frame shows, whatever the game does: the character dancing at rest, bills
// flying off a swipe, a menu sliding open.
#include "ScenarioPlayer.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "render/SceneRenderer.h"
#include "platform/desktop/SdlPainter.h"
#include "scenes/GameScenes.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Past the tutorial on level 1, off the network (no offline earnings pop-up over the stage).
constexpr const char* kScenario = R"(set int tutoUI 10
set int tuto 2
device online false
start
wait 1
)";

struct Phase {
    const char* what;
    int frames;
    // What the player does on the phase's frame (its number from 0).
    std::function<void(engine::Engine&, int)> input;
    // Frames of it drawn again in under half the screen, at least (else the damage went untried).
    int partial;
};

// The share of the target the last frame was drawn again in.
double DrawnShare(const render::SdlPainter& painter) {
    long pixels = 0;
    for (const render::PixelRect& r : painter.LastDamage())
        pixels += static_cast<long>(r.w) * r.h;
    return static_cast<double>(pixels) / (static_cast<double>(kWidth) * kHeight);
}

// The first pixel where two images differ and how many do, as text; empty when they are the same.
std::string Difference(const render::Image& a, const render::Image& b) {
    if (a.width != b.width || a.height != b.height)
        return "the sizes differ";
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
        if (std::memcmp(&a.rgba[i], &b.rgba[i], 4) != 0 && count++ == 0)
            first = i / 4;
    }
    if (count == 0)
        return {};
    const std::size_t width = static_cast<std::size_t>(a.width);
    return std::to_string(count) + " pixels, the first at (" + std::to_string(first % width) + ", " +
           std::to_string(first / width) + ")";
}

// What the painter's last frame shows against the same frame drawn whole: empty when the same.
std::string AgainstWhole(render::SdlPainter& painter) {
    const render::Image damaged = painter.ReadPixels();
    painter.RedrawLastFrameWhole();
    return Difference(damaged, painter.ReadPixels());
}

// A hidden window with the desktop's OpenGL renderer (Mesa's, in software), on SDL's offscreen
// video driver: no display needed. SDL's own software renderer is no judge here: it draws a soft
// edge under a clip a little differently from the same edge unclipped, which is why a window on it
// draws every frame whole.
// Made once and kept for the process: OpenGL drivers unloaded before the end leave behind what they
// allocated, which the leak checker then cannot trace.
struct HiddenWindow {
    HiddenWindow() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        window = SDL_CreateWindow("damage", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    static const HiddenWindow& Get() {
        static const HiddenWindow* const kept = new HiddenWindow;
        return *kept;
    }
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST(DamagedFrames, ShowWhatTheWholeFrameShows) {
    const HiddenWindow& window = HiddenWindow::Get();
    if (!window.renderer)
        GTEST_SKIP() << "no OpenGL window on SDL's offscreen driver: " << SDL_GetError();
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(window.renderer, &outputW, &outputH);
    ASSERT_EQ(outputW, kWidth);
    ASSERT_EQ(outputH, kHeight);
    engine::Log::SetEcho(false);
    sim::ParseResult parsed = sim::ParseScenario(kScenario, "damaged frames");
    ASSERT_TRUE(std::holds_alternative<sim::Scenario>(parsed));

    // A swipe up the stage over eight frames, then a pause of four.
    auto swipes = [](engine::Engine& engine, int frame) {
        const int step = frame % 12;
        const engine::Vector2 from{540, 700}, to{540, 1150};
        if (step == 0)
            engine.input().PointerDown(from);
        else if (step < 8)
            engine.input().PointerMove(from + (to - from) * (static_cast<float>(step) / 8));
        else if (step == 8)
            engine.input().PointerUp(to);
    };
    auto openMenu = [](engine::Engine& engine, int frame) {
        engine::GameObject* button = engine.activeScene()->FindByPath("Canvas/MenuButton/Upgrade");
        ASSERT_NE(button, nullptr);
        const engine::ScreenRect r = engine::ScreenRectOf(button->transform());
        const engine::Vector2 centre = (r.min + r.max) * 0.5f;
        if (frame == 0)
            engine.input().PointerDown(centre);
        else if (frame == 1)
            engine.input().PointerUp(centre);
    };
    // At rest a few tiles change (the character dancing); a hot streak and the menu's camera move
    // change most of the screen, drawn whole, until bills and the menu settle.
    const Phase phases[] = {
        {"at rest", 60, {}, 30},
        {"swiping", 36, swipes, 5},
        {"after the swipes, bills still falling", 24, {}, 0},
        {"the upgrades menu opening", 60, openMenu, 10},
    };

    sim::PlayOptions options;
    options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    engine::Screen::SetWindowSize(kWidth, kHeight);
    bool played = false;
    options.atEnd = [&](engine::Engine& engine) {
        auto painter = std::make_unique<render::SdlPainter>(window.renderer);
        ASSERT_TRUE(painter->Damage());
        render::SceneRenderer renderer;
        int mismatches = 0;
        for (const Phase& phase : phases) {
            SCOPED_TRACE(phase.what);
            int partial = 0;
            for (int frame = 0; frame < phase.frames && mismatches < 3; ++frame) {
                if (phase.input)
                    phase.input(engine, frame);
                engine.Step(1 / 60.0f);
                painter->BeginFrame();
                renderer.Draw(engine, *painter, kWidth, kHeight);
                painter->EndFrame();
                partial += DrawnShare(*painter) < 0.5 ? 1 : 0;
                const std::string difference = AgainstWhole(*painter);
                if (!difference.empty()) {
                    ADD_FAILURE() << "frame " << frame << ": " << difference
                                  << " differ from the whole frame";
                    ++mismatches;
                }
            }
            EXPECT_GE(partial, phase.partial) << "frames drawn again in under half the screen";
        }
        played = true;
    };
    std::ostringstream out;
    const sim::FileOutcome outcome = sim::PlayScenario(std::get<sim::Scenario>(parsed), options, out);
    engine::Screen::SetWindowSize(0, 0);
    engine::Log::SetEcho(true);
    EXPECT_FALSE(outcome.stopped) << out.str();
    EXPECT_EQ(outcome.failed, 0) << out.str();
    EXPECT_TRUE(played);
}

TEST(DamagedFrames, ASlotPaintedAgainWithAnotherLineIsDrawnAgain) {
    const HiddenWindow& window = HiddenWindow::Get();
    if (!window.renderer)
        GTEST_SKIP() << "no OpenGL window on SDL's offscreen driver: " << SDL_GetError();
    render::SdlPainter painter(window.renderer);
    ASSERT_TRUE(painter.Damage());
    // One small page: a frame's worth of lines fills it, and the next frame's first new line
    // empties it and takes the first place again.
    painter.SetAtlasLimits({.pageSize = 128, .sharedPages = 1, .largePixels = 0, .largeFrom = 128});
    const render::TextStyle style{.size = 20, .colour = {0, 0, 0, 1}};
    const render::Point shown{200, 800};
    auto frame = [&](std::string_view line, bool fill) {
        painter.BeginFrame();
        painter.Clear({1, 1, 1, 1});
        painter.DrawText(line, shown, style);
        // Lines of the same size, far above it.
        for (int i = 0; fill && i < 40; ++i)
            painter.DrawText(std::to_string(50 + i), {10.0f + 40.0f * (i % 10), 10.0f + 30.0f * (i / 10)},
                             style);
        painter.EndFrame();
    };
    // A few quiet frames first: the window keeps its frames only once they change in places only.
    for (int i = 0; i < 5; ++i)
        frame("12", false);
    frame("12", true);
    EXPECT_EQ(AgainstWhole(painter), "");
    const std::size_t evictions = painter.Pictures().Evictions();
    // Digits are all as wide: "34" lands where "12" was, drawn from the same place of the same page.
    frame("34", false);
    ASSERT_GT(painter.Pictures().Evictions(), evictions) << "the page was not emptied";
    ASSERT_LT(DrawnShare(painter), 0.5) << "the frame was drawn whole: nothing was tried";
    EXPECT_EQ(AgainstWhole(painter), "");
}

} // namespace
