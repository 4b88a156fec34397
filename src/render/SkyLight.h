#pragma once

// How bright the sky material's exposure makes the world, and where night begins: the drawing
// reads it, and so do tools that ask whether a picture shows day or night.

#include <algorithm>

namespace render {

// The exposure of a full day.
inline constexpr float kDayExposure = 1.42f;

// The light of the world at a sky exposure: 1 by day, lower towards night.
inline float SkyLightAt(float exposure) {
    return std::clamp(exposure / kDayExposure, 0.2f, 1.3f);
}

// Below this light the world is drawn at night: stars, the moon, lit windows.
inline bool IsNightLight(float light) {
    return light < 0.6f;
}

} // namespace render
