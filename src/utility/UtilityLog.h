#pragma once

#include "engine/LogCategory.h"

// The utility library's lines: singletons, the sequence host, tweens and the light blinker.
inline constexpr engine::LogCategory kUtilityLog{"utility"};
