#include "scenes/ReduceMotionScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/ReduceMotionSetting.h"

namespace scenes {

void BuildReduceMotion(engine::Scene& scene) {
    scene.CreateObject("ReduceMotion").AddComponent<ReduceMotionSetting>();
}

} // namespace scenes
