#include "scenes/StatisticsScene.h"

#include "core/PlayStatistics.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace scenes {

void BuildPlayStatistics(engine::Scene& scene) {
    scene.CreateObject("PlayStatistics").AddComponent<PlayStatistics>();
}

} // namespace scenes
