// A typical frame of the game at the reference size (1080 x 1920): a sky gradient, 300 shapes
// (rounded panels, circles, polygons, lines, some under turned and faded groups) and 50 lines of text
// (numbers that change every frame among them), drawn offscreen by the software renderer and, where
// there is one, by an OpenGL renderer.

#include "platform/desktop/SdlPainter.h"

#include "engine/Log.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using render::GradientAxis;
using render::Point;
using render::Rect;
using render::Rgba;

void DrawFrame(render::Painter& painter, int frame) {
    painter.BeginFrame();
    const std::array<render::GradientStop, 3> sky{render::GradientStop{0, Rgba::FromHex(0x1a237e)},
                                                  {0.6f, Rgba::FromHex(0x8e24aa)},
                                                  {1, Rgba::FromHex(0xff7043)}};
    painter.FillRectGradient({0, 0, 1080, 1920}, GradientAxis::Vertical, sky);
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>((i * 97) % 1000), y = static_cast<float>((i * 211) % 1850);
        const Rgba colour = Rgba::FromHex(0x204080u + static_cast<unsigned>(i) * 0x0a0b03u, 0.9f);
        switch (i % 6) {
        case 0:
            painter.FillRect({x, y, 160, 70}, colour, 20);
            break;
        case 1:
            painter.FillCircle({x + 30, y + 30}, 30, colour);
            break;
        case 2: {
            const std::array<Point, 5> arrow{
                Point{x, y}, {x + 60, y + 20}, {x + 30, y + 30}, {x + 60, y + 60}, {x, y + 60}};
            painter.FillPolygon(arrow, colour);
            break;
        }
        case 3:
            painter.StrokeLine({x, y}, {x + 120, y + 40}, 6, colour);
            break;
        case 4: // a bill flying: turned and fading
            painter.PushTransform({x + 40, y + 20}, static_cast<float>(frame + i) * 0.05f);
            painter.PushAlpha(0.7f);
            painter.FillRect({-40, -20, 80, 40}, Rgba::FromHex(0x2e7d32), 4);
            painter.PopAlpha();
            painter.PopTransform();
            break;
        default:
            painter.FillRectGradient({x, y, 200, 40}, GradientAxis::Horizontal, Rgba::FromHex(0xffd54f),
                                     Rgba::FromHex(0xff6f00), 20);
            break;
        }
    }
    render::TextStyle label{.size = 44, .colour = {1, 1, 1, 1}, .bold = true};
    label.outline = render::TextOutline{3, Rgba::FromHex(0x1b5e20)};
    label.shadow = render::TextShadow{{4, 4}, {0, 0, 0, 0.4f}};
    for (int i = 0; i < 50; ++i) {
        // A few values change every frame (the money counter, floating values); the rest are labels.
        std::string text = i < 5 ? std::string("$") : std::string("Label ");
        text += std::to_string(i < 5 ? 1000 + frame * 7 + i : i);
        label.align = static_cast<render::TextAlign>(i % 3);
        painter.DrawText(text, {540, 40.0f + 37.0f * static_cast<float>(i)}, label);
    }
    painter.EndFrame();
}

void BM_TypicalFrameSoftware(benchmark::State& state) {
    engine::Log::SetEcho(false);
    auto painter = render::SdlPainter::CreateOffscreen(1080, 1920);
    if (!painter) {
        state.SkipWithError("no offscreen painter");
        return;
    }
    int frame = 0;
    for (auto _ : state)
        DrawFrame(*painter, frame++);
    state.counters["textRenders"] = static_cast<double>(painter->Texts().Renders());
}
BENCHMARK(BM_TypicalFrameSoftware)->Unit(benchmark::kMillisecond);

// The same frame through an accelerated renderer (OpenGL) on a hidden window, where the machine has
// one; reading back one pixel each frame waits for the frame to be finished.
void BM_TypicalFrameAccelerated(benchmark::State& state) {
    engine::Log::SetEcho(false);
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY"))
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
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
    // Draw into a texture of the reference size, as a letterboxing window would.
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 1080, 1920);
    SDL_SetRenderTarget(renderer, target);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    state.SetLabel(info.name);
    {
        render::SdlPainter painter(renderer);
        int frame = 0;
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        for (auto _ : state) {
            DrawFrame(painter, frame++);
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
        }
    }
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_TypicalFrameAccelerated)->Unit(benchmark::kMillisecond);

// The share of a frame spent before the rasteriser: transforming and cutting shapes into triangles.
void BM_TessellateFrame(benchmark::State& state) {
    render::Mesh mesh;
    for (auto _ : state) {
        mesh.Clear();
        for (int i = 0; i < 300; ++i) {
            const float x = static_cast<float>((i * 97) % 1000), y = static_cast<float>((i * 211) % 1850);
            render::Shade shade;
            shade.solid = Rgba::FromHex(0x336699);
            const std::vector<Point> points = i % 2 ? render::RoundedRectPoints({x, y, 160, 70}, 20, 1)
                                                    : render::EllipsePoints({x, y}, 30, 30, 1);
            mesh.FillConvex(points, shade);
        }
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(mesh.vertices.size());
}
BENCHMARK(BM_TessellateFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
