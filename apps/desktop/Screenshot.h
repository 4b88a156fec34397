#pragma once

// The last frame of a scenario, drawn offscreen.

#include "ScenarioPlayer.h"
#include "platform/desktop/SdlPainter.h"

#include <iosfwd>
#include <optional>

namespace desktop {

struct ScenarioFrame {
    sim::FileOutcome outcome;
    // The drawn frame; nothing when the scene never started or nothing could be drawn.
    std::optional<render::Image> image;
    std::unique_ptr<render::SdlPainter> painter; // holds the frame for WritePng
};

// Plays a parsed scenario on the game's scenes and draws its last frame at width x height.
ScenarioFrame PlayAndDraw(const sim::Scenario& scenario, int width, int height, std::ostream& out,
                          const std::optional<std::filesystem::path>& savePath = std::nullopt);

} // namespace desktop
