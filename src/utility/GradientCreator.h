#pragma once

#include "engine/Material.h"
#include "engine/Shader.h"
#include "utility/Gradient.h"
#include "utility/IPellamOperation.h"

#include <memory>
#include <vector>

namespace PellamUtilities {

// Builds, at once, a material that draws a colour gradient with one of the gradient shaders.
class GradientCreator : public IPellamOperation {
public:
    enum GradientType { LinearAlpha = 0, Linear = 1, RadialAlpha = 2 };

    GradientCreator(Gradient _gradient, GradientType gradientType);

    const Gradient gradient;
    const std::shared_ptr<const engine::Shader> shader; // null when the type names no shader
    const std::vector<float> alphaAnchors;
    const std::vector<float> alphas;

    // Waits one frame and ends: the material comes from ExecuteReturn.
    engine::Sequence Execute() override;
    // A new material, the caller's own: one colour stop per colour key, spaced evenly from 0 to 1,
    // and the fixed fully opaque alpha curve (the gradient's key times and alpha keys are not used).
    std::shared_ptr<engine::Material> ExecuteReturn() const;
};

} // namespace PellamUtilities
