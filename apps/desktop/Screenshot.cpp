#include "Screenshot.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "render/SceneRenderer.h"
#include "scenes/GameScenes.h"

namespace desktop {

ScenarioFrame PlayAndDraw(const sim::Scenario& scenario, int width, int height, std::ostream& out,
                          const std::optional<std::filesystem::path>& savePath) {
    ScenarioFrame frame;
    frame.painter = render::SdlPainter::CreateOffscreen(width, height);
    sim::PlayOptions options;
    options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    options.savePath = savePath;
    render::SceneRenderer renderer;
    // The canvases take the picture's shape, as they would a window's; the reference shape again
    // after, for whatever plays next in this process.
    engine::Screen::SetWindowSize(width, height);
    options.atEnd = [&](engine::Engine& engine) {
        if (!frame.painter) {
            return;
        }
        frame.painter->BeginFrame();
        renderer.Draw(engine, *frame.painter, width, height);
        frame.painter->EndFrame();
        frame.image = frame.painter->ReadPixels();
    };
    frame.outcome = sim::PlayScenario(scenario, options, out);
    engine::Screen::SetWindowSize(0, 0);
    return frame;
}

} // namespace desktop
