#pragma once

namespace engine {
class Scene;
}

namespace scenes {

// Builds the counter of the player's statistics (the object "PlayStatistics"); the settings
// panel's "Statistics" page shows them.
void BuildPlayStatistics(engine::Scene& scene);

} // namespace scenes
