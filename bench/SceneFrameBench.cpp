// A frame of the scene "Game" at the reference size (1080 x 1920), the game's step and the drawing
// together, after a few seconds of play and while a player keeps swiping (a hot streak: bills in
// the air, smoke, fire, floating values, the head spin). Drawn offscreen by SDL's software
// renderer and, where a display is (xvfb-run -a), by SDL's accelerated renderer in a hidden window.
// The game step alone, and the drawer's own work (the scene walked, every shape and text handed to
// a painter that draws nothing), are measured too, to tell where the time goes. The same two run
// once more with the boosters on (money rain at 60 throws a second, the bills gun with the finger
// held on the stage, the multiplicator's gold bills), and with the clothes upgrades open (the list's
// eleven rows, the menu's tweens running, and a buy button held), with the shop open on booster
// chests bought one after the other, and on the home view with the whole estate.

#include "CountingPainter.h"
#include "WarmUp.h"

#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "render/SceneRenderer.h"
#include "platform/desktop/SdlPainter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr float kFrame = 1.0f / 60.0f;

// Past the tutorial, three seconds into the game.
constexpr const char* kWarmUp = "set int tutoUI 10\nset int tuto 2\nstart\nwait 3\n";
// The same with the three boosters started from their buttons, their times long enough to outlast
// any run (the piggy bank's factor), the rain at 60 throws a second and the gun at 70.
constexpr const char* kBoostersWarmUp = "set int tutoUI 10\nset int tuto 2\n"
                                        "set int bonusCountmoneyRain 1\nset int bonusCountbillsGun 1\n"
                                        "set int bonusCountmultiplicator 1\n"
                                        "set float moneyValuemoneyrain 60\nset float moneyValuebillsgun 70\n"
                                        "set float moneyValuemultiplicator 20\n"
                                        "set float variableValueInfluenceIbonus 1000000\n"
                                        "start\nwait 3\npress Canvas/Bonus/moneyRain\n"
                                        "press Canvas/Bonus/billsGun\npress Canvas/Bonus/multiplicator\n";

// The shop open on a booster chest bought every 3 s (the chest opening over the stage), and the home
// view with every property bought (the estate full) and the properties' list open.
constexpr const char* kShopWarmUp = "set int firstInit 1\nset int tutoUI 10\nset int tuto 2\n"
                                    "set int tutoUpgrade 1\nset int level 8\nset int ruby 1000000\n"
                                    "set int offerBoosterChest 1\nstart\nwait 3\n"
                                    "press Canvas/MenuButton/Shop\nwait 1\n";
constexpr const char* kEstateWarmUp =
    "set int firstInit 1\nset int tutoUI 10\nset int tuto 2\nset int tutoUpgrade 1\nset int level 12\n"
    "set int influenceLevelIMoneyMult 3\nset int influenceLevelIOutOfGame 3\nset int influenceLevelICritical "
    "3\n"
    "set int influenceLevelIBillsValue 3\nset int influenceLevelIinfluence 3\nset int influenceLevelICost 3\n"
    "set int influenceLevelIchest 3\nset int influenceLevelIbonus 3\nstart\nwait 3\n"
    "press Canvas/MenuButton/Home\nwait 1\n";

// Level 8 with a wallet for every row: the clothes upgrades open with their eleven rows.
constexpr const char* kMenuWarmUp = "set int firstInit 1\nset int tutoUI 10\nset int tuto 2\n"
                                    "set int tutoUpgrade 1\nset int level 8\nset int ruby 1000000\n"
                                    "set float money 1e30\nstart\nwait 3\n"
                                    "press Canvas/MenuButton/Upgrade\nwait 1\n";

// A finger on the upgrades' menu button twice a second: the panel slides, the camera moves and the
// list springs up again, so tweens run on every frame measured.
void TapUpgradeTab(engine::Engine& engine, int frame) {
    const engine::Vector2 button{142, 109};
    if (frame % 30 == 0)
        engine.input().PointerDown(button);
    else if (frame % 30 == 1)
        engine.input().PointerUp(button);
}

// A finger held on the first row's buy button: a level bought every 0.05 s, each one redrawing
// every row from the saved keys. Every 5 s the row goes back to its first level, so that its price
// never outgrows the wallet.
void HoldBuy(engine::Engine& engine, int frame) {
    if (frame == 0)
        engine.input().PointerDown({895, 454});
    if (frame % 300 == 0) {
        engine::Prefs::SetInt("levelItemnbrbills", 0);
        engine::Prefs::SetFloat("priceItemnbrbills", 150);
        GameManager::Instance()->RefreshPanelMenu(); // the rows read their keys again
    }
}

// A tap on the booster chest's buy button every 3 s, as soon as the chest is ready again.
void BuyChests(engine::Engine& engine, int frame) {
    const engine::Vector2 button{895, 440};
    if (frame % 180 == 0)
        engine.input().PointerDown(button);
    else if (frame % 180 == 1)
        engine.input().PointerUp(button);
}

// Nothing touched: the estate sways and ripples by itself.
void Still(engine::Engine&, int) {}

// A finger swiping up and down the stage, a dance move every tenth of a second or so.
void Swipe(engine::Engine& engine, int frame) {
    engine::InputQueue& input = engine.input();
    const int k = frame % 8;
    const float y = k < 4 ? 700.0f + 110.0f * static_cast<float>(k) : 1140.0f;
    if (k == 0)
        input.PointerDown({540, y});
    else if (k < 7)
        input.PointerMove({540, 700.0f + 75.0f * static_cast<float>(k)});
    else
        input.PointerUp({540, 1150});
}

// A finger held still on the stage, as a player does with the bills gun.
void Hold(engine::Engine& engine, int frame) {
    if (frame == 0)
        engine.input().PointerDown({540, 1000});
}

using Touch = void (*)(engine::Engine&, int);

// Plays the warm-up, then hands the running engine to `measure`.
void WithPlayingGame(benchmark::State& state, const std::function<void(engine::Engine&)>& measure,
                     const char* warmUp = kWarmUp, Touch touch = Swipe) {
    bench::AfterWarmUp(state, warmUp, [&](engine::Engine& engine) {
        // One second of swiping first, so the streak is hot when the clock starts.
        for (int i = 0; i < 60; ++i) {
            touch(engine, i);
            engine.Step(kFrame);
        }
        measure(engine);
    });
}

void Frames(benchmark::State& state, render::SdlPainter& painter, bool step, bool draw,
            const char* warmUp = kWarmUp, Touch touch = Swipe) {
    render::SceneRenderer renderer;
    const std::size_t paintedBefore = painter.PicturesPainted(), callsBefore = painter.DrawCalls();
    long frames = 0;
    WithPlayingGame(
        state,
        [&](engine::Engine& engine) {
            int frame = 60;
            for (auto _ : state) {
                ++frames;
                if (step) {
                    touch(engine, frame++);
                    engine.Step(kFrame);
                }
                if (draw) {
                    painter.BeginFrame();
                    renderer.Draw(engine, painter, kWidth, kHeight);
                    painter.EndFrame();
                    // Wait for the renderer to finish: read one pixel back.
                    const SDL_Rect one{0, 0, 1, 1};
                    std::uint32_t pixel = 0;
                    SDL_RenderReadPixels(painter.Renderer(), &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
                    benchmark::DoNotOptimize(pixel);
                }
            }
        },
        warmUp, touch);
    if (frames > 0 && draw) {
        const double n = static_cast<double>(frames);
        state.counters["pictures/frame"] = static_cast<double>(painter.PicturesPainted() - paintedBefore) / n;
        state.counters["drawCalls/frame"] = static_cast<double>(painter.DrawCalls() - callsBefore) / n;
    }
}

using bench::CountingPainter;

// A frame of the game and its drawing handed to a painter that draws nothing (the step alone is
// a few tens of microseconds, see the step benchmarks).
void DrawerOnly(benchmark::State& state, const char* warmUp, Touch touch) {
    render::SceneRenderer renderer;
    CountingPainter painter;
    long frames = 0;
    WithPlayingGame(
        state,
        [&](engine::Engine& engine) {
            for (auto _ : state) {
                touch(engine, static_cast<int>(60 + frames++));
                engine.Step(kFrame);
                painter.BeginFrame();
                renderer.Draw(engine, painter, kWidth, kHeight);
                painter.EndFrame();
            }
        },
        warmUp, touch);
    if (frames > 0) {
        state.counters["shapes"] = static_cast<double>(painter.shapes) / static_cast<double>(frames);
        state.counters["texts"] = static_cast<double>(painter.texts) / static_cast<double>(frames);
    }
}

void BM_SceneDrawerOnly(benchmark::State& state) {
    DrawerOnly(state, kWarmUp, Swipe);
}
BENCHMARK(BM_SceneDrawerOnly)->Unit(benchmark::kMillisecond);

void BM_SceneDrawerOnlyBoosters(benchmark::State& state) {
    DrawerOnly(state, kBoostersWarmUp, Hold);
}
BENCHMARK(BM_SceneDrawerOnlyBoosters)->Unit(benchmark::kMillisecond);

// The game's step alone; "levels" counts the upgrade levels bought a frame.
void StepOnly(benchmark::State& state, const char* warmUp, Touch touch) {
    int frame = 60;
    float bought = 0;
    WithPlayingGame(
        state,
        [&](engine::Engine& engine) {
            const float before = engine::Prefs::GetFloat("achievementStateUpgrade");
            for (auto _ : state) {
                touch(engine, frame++);
                engine.Step(kFrame);
            }
            bought = engine::Prefs::GetFloat("achievementStateUpgrade") - before;
        },
        warmUp, touch);
    state.counters["levels"] = static_cast<double>(bought) / std::max(1, frame - 60);
}

// The game's step alone, with the boosters on (the finger still held since the warm-up).
void BM_SceneStepOnlyBoosters(benchmark::State& state) {
    StepOnly(state, kBoostersWarmUp, Hold);
}
BENCHMARK(BM_SceneStepOnlyBoosters)->Unit(benchmark::kMicrosecond);

// The menu open on its eleven upgrade rows, with its tweens running.
void BM_SceneDrawerOnlyMenu(benchmark::State& state) {
    DrawerOnly(state, kMenuWarmUp, TapUpgradeTab);
}
BENCHMARK(BM_SceneDrawerOnlyMenu)->Unit(benchmark::kMillisecond);

void BM_SceneStepOnlyMenu(benchmark::State& state) {
    StepOnly(state, kMenuWarmUp, TapUpgradeTab);
}
BENCHMARK(BM_SceneStepOnlyMenu)->Unit(benchmark::kMicrosecond);

void BM_SceneStepOnlyMenuBuying(benchmark::State& state) {
    StepOnly(state, kMenuWarmUp, HoldBuy);
}
BENCHMARK(BM_SceneStepOnlyMenuBuying)->Unit(benchmark::kMicrosecond);

// The whole frame, step and drawing, by SDL's software renderer offscreen.
void Software(benchmark::State& state, const char* warmUp, Touch touch) {
    auto painter = render::SdlPainter::CreateOffscreen(kWidth, kHeight);
    if (!painter) {
        state.SkipWithError("no offscreen painter");
        return;
    }
    Frames(state, *painter, true, true, warmUp, touch);
}

void BM_SceneFrameSoftware(benchmark::State& state) {
    Software(state, kWarmUp, Swipe);
}
BENCHMARK(BM_SceneFrameSoftware)->Unit(benchmark::kMillisecond);

// The whole frame, step and software drawing, with the boosters on and the finger held.
void BM_SceneFrameSoftwareBoosters(benchmark::State& state) {
    Software(state, kBoostersWarmUp, Hold);
}
BENCHMARK(BM_SceneFrameSoftwareBoosters)->Unit(benchmark::kMillisecond);

void BM_SceneDrawerOnlyShop(benchmark::State& state) {
    DrawerOnly(state, kShopWarmUp, BuyChests);
}
BENCHMARK(BM_SceneDrawerOnlyShop)->Unit(benchmark::kMillisecond);

void BM_SceneStepOnlyShop(benchmark::State& state) {
    StepOnly(state, kShopWarmUp, BuyChests);
}
BENCHMARK(BM_SceneStepOnlyShop)->Unit(benchmark::kMicrosecond);

void BM_SceneDrawerOnlyEstate(benchmark::State& state) {
    DrawerOnly(state, kEstateWarmUp, Still);
}
BENCHMARK(BM_SceneDrawerOnlyEstate)->Unit(benchmark::kMillisecond);

void BM_SceneFrameSoftwareEstate(benchmark::State& state) {
    Software(state, kEstateWarmUp, Still);
}
BENCHMARK(BM_SceneFrameSoftwareEstate)->Unit(benchmark::kMillisecond);

void BM_SceneStepOnly(benchmark::State& state) {
    auto painter = render::SdlPainter::CreateOffscreen(16, 16);
    Frames(state, *painter, true, false);
}
BENCHMARK(BM_SceneStepOnly)->Unit(benchmark::kMillisecond);

// The whole frame drawn by SDL's accelerated renderer in a hidden window.
void Accelerated(benchmark::State& state, const char* warmUp, Touch touch) {
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window =
        SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
               : nullptr;
    if (!renderer) {
        state.SkipWithError(SDL_GetError());
        if (window)
            SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
    SDL_SetRenderTarget(renderer, target);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name ? info.name : "?");
    {
        render::SdlPainter painter(renderer);
        Frames(state, painter, true, true, warmUp, touch);
    }
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
void BM_SceneFrameAccelerated(benchmark::State& state) {
    Accelerated(state, kWarmUp, Swipe);
}
BENCHMARK(BM_SceneFrameAccelerated)->Unit(benchmark::kMillisecond);

void BM_SceneFrameAcceleratedBoosters(benchmark::State& state) {
    Accelerated(state, kBoostersWarmUp, Hold);
}
BENCHMARK(BM_SceneFrameAcceleratedBoosters)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
