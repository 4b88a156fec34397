#include "scenes/ReduceMotionScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/ReduceMotionSetting.h"

namespace scenes {

ReduceMotionSetting& BuildReduceMotion(engine::Scene& scene) {
    return scene.CreateObject("ReduceMotion").AddComponent<ReduceMotionSetting>();
}

} // namespace scenes
