/*
 * Applies one looping flag to an effect's own particle system, then to its leading direct
 * children, going no deeper and capping the requested count at the children that exist.
 */
#include "core/EffectLooping.h"

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"

#include <algorithm>

namespace {

void SetLooping(engine::GameObject& object, bool loop) {
    if (auto* particles = object.GetComponent<engine::ParticleSystem>()) {
        particles->SetLooping(loop);
    }
}

} // namespace

void SetEffectLooping(engine::GameObject* effect, bool loop, std::size_t children) {
    if (!effect) {
        return;
    }
    SetLooping(*effect, loop);
    for (std::size_t i = 0; i < std::min(children, effect->childCount()); ++i) {
        SetLooping(effect->child(i), loop);
    }
}
