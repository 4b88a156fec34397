/*
 * Maps gradient types to shader names and writes the colour and alpha arrays, with their lengths,
 * into a material.
 */
#include "utility/GradientMaterial.h"

#include <utility>

namespace PellamUtilities::detail {

// The case numbers must match the values of GradientCreator::GradientType, which arrives here
// converted to int.
std::string_view GradientShaderName(int gradientType) {
    switch (gradientType) {
    case 0:
        return "Orsen/Sprites/LinearAlphaGradient";
    case 1:
        return "Orsen/Sprites/LinearGradient";
    case 2:
        return "Orsen/Sprites/RadialAlphaGradient";
    default:
        return "";
    }
}

void FillGradientMaterial(engine::Material& material, std::vector<engine::Color> colors,
                          std::vector<float> colorAnchors, const std::vector<float>& alphas,
                          const std::vector<float>& alphaAnchors) {
    // Counted before the move below, after which the size of colors can no longer be relied on.
    const int colorCount = static_cast<int>(colors.size());
    material.SetColorArray("_Colors", std::move(colors));
    material.SetFloatArray("_ColorAnchors", std::move(colorAnchors));
    material.SetFloatArray("_Alphas", alphas);
    material.SetFloatArray("_AlphaAnchors", alphaAnchors);
    material.SetInt("_ColorCount", colorCount);
    // The fixed curve of five points gives 5 here.
    material.SetInt("_AlphaCount", static_cast<int>(alphas.size()));
}

} // namespace PellamUtilities::detail
