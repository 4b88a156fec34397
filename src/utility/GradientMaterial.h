#pragma once

// What the gradient builders share: the shader names and the six material properties. Internal to
// the library.

#include "engine/Material.h"
#include "engine/Math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace PellamUtilities::detail {

// "Orsen/Sprites/LinearAlphaGradient" for 0, "Orsen/Sprites/LinearGradient" for 1,
// "Orsen/Sprites/RadialAlphaGradient" for 2, and the empty name for any other value.
std::string_view GradientShaderName(int gradientType);

// The fixed opacity curve every gradient starts with: five fully opaque points.
inline std::vector<float> FixedAlphaAnchors() {
    return {0, 0.3f, 0.5f, 0.7f, 1};
}
inline std::vector<float> FixedAlphas() {
    return {1, 1, 1, 1, 1};
}

// The anchor of colour key `index` of `count`: spaced evenly from 0 to 1 whatever the key times are.
inline float ColorAnchor(int index, int count) {
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

// Sets "_Colors", "_ColorAnchors", "_Alphas", "_AlphaAnchors", "_ColorCount" and "_AlphaCount".
void FillGradientMaterial(engine::Material& material, std::vector<engine::Color> colors,
                          std::vector<float> colorAnchors, const std::vector<float>& alphas,
                          const std::vector<float>& alphaAnchors);

} // namespace PellamUtilities::detail
