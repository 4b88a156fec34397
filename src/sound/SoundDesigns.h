#pragma once

// How each of the game's sounds is made, and how it behaves in the mix.

#include "engine/Audio.h"
#include "engine/AudioClip.h"
#include "sound/GameSounds.h"

#include <span>

namespace sound {

struct SoundDesign {
    GameSound sound;
    engine::SoundSettings settings;
    engine::AudioClip (*make)();
};

// Every sound of the game, one entry each.
std::span<const SoundDesign> Designs();

} // namespace sound
