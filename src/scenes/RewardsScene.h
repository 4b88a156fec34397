#pragma once

namespace engine {
class GameObject;
class Scene;
} // namespace engine

namespace scenes {

class GameData;

// The time-based rewards of the scene "Game", from "timers.json": the network clock (object
// "NetworkClock") and the countdown of the limited-time offer on the shop's booster chest, on a
// badge "ShopOffer" above the Shop button, hidden for good when it ends (the shop builds the offer
// on the row and puts the badge under the menu). Throws SceneDataError when a setting is missing
// or wrong.
void BuildRewards(engine::Scene& scene, engine::GameObject& canvas, const GameData& files);

} // namespace scenes
