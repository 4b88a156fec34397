#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace scenes {

class GameData;

// The time-based rewards of the scene "Game", from "timers.json": the network clock (object
// "NetworkClock") and the limited-time offer on the shop's booster chest, whose countdown shows
// on a ribbon above the shop button (counting) and on the button itself (showing), both hidden
// for good when it ends. Throws SceneDataError when a setting is missing or wrong.
void BuildRewards(engine::Scene& scene, engine::GameObject& canvas, const GameData& files);

} // namespace scenes
