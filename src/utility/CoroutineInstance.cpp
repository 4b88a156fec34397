#include "utility/CoroutineInstance.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "utility/UtilityLog.h"

CoroutineInstance* CoroutineInstance::Instance() {
    if (!_instance.Alive()) {
        engine::Engine* engine = engine::Engine::TryCurrent();
        engine::Scene* scene = engine ? engine->activeScene() : nullptr;
        if (!scene) {
            engine::Log::Error(kUtilityLog, "Coroutine Manager: no scene is loaded to hold timed sequences");
            return nullptr;
        }
        engine::GameObject& host = scene->CreateObject("Coroutine Manager");
        CoroutineInstance& component = host.AddComponent<CoroutineInstance>();
        host.SetHideInHierarchy(true);
        // Made while the scene is still being built, it has not woken yet.
        if (!_instance.Alive()) {
            _instance = &component;
        }
    }
    return _instance.Get();
}

void CoroutineInstance::Awake() {
    _instance = this;
}
