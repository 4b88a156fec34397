#pragma once

#include "engine/Math.h"

#include <cstdint>

namespace engine {

// One seedable generator for the whole game, so a test or a scenario replays identically.
// Float draws include both bounds; integer draws exclude the upper one.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static float Range(float min, float max);
    static int Range(int min, int max);
    static float value(); // 0..1, both included
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static std::uint32_t NextUInt();
};

} // namespace engine
