#pragma once

#include <cstddef>

namespace engine {
class GameObject;
}

// Switches looping on or off for an effect's particle system and for those of its first
// `children` children: on starts them again if they had stopped, off lets their particles finish.
// Null effects and objects without a particle system are left alone.
void SetEffectLooping(engine::GameObject* effect, bool loop, std::size_t children = 0);
