#pragma once

#include "engine/Audio.h"

#include <memory>

// The platform's sound output: AudioSdl.cpp or AudioWeb.cpp, one per build.
namespace engine::platform {

std::shared_ptr<AudioBackend> MakeAudioOutput();

} // namespace engine::platform
