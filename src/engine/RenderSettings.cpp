/*
 * Keeps the skybox in a state object of the current engine, so it is not shared between engines.
 * With no engine running, reads give null and writes are dropped.
 */
#include "engine/RenderSettings.h"

#include "engine/Engine.h"

namespace engine {

namespace {

struct RenderState : EngineState {
    std::shared_ptr<Material> skybox;
    void OnSceneLoad() override { skybox.reset(); }
};

} // namespace

std::shared_ptr<Material> RenderSettings::skybox() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->State<RenderState>().skybox : nullptr;
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> material) {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->State<RenderState>().skybox = std::move(material);
    }
}

} // namespace engine
