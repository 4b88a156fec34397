/*
 * Turns a gradient's colour keys into a material: the constructor looks up the shader and fixes
 * the alpha arrays, and ExecuteReturn builds the colour arrays afresh for each call.
 */
#include "utility/GradientCreator.h"

#include "utility/GradientMaterial.h"

#include <utility>

namespace PellamUtilities {

GradientCreator::GradientCreator(Gradient _gradient, GradientType gradientType)
    : gradient(std::move(_gradient)), shader(engine::Shader::Find(detail::GradientShaderName(gradientType))),
      alphaAnchors(detail::FixedAlphaAnchors()), alphas(detail::FixedAlphas()) {}

engine::Sequence GradientCreator::Execute() {
    co_await engine::NextFrame{};
}

std::shared_ptr<engine::Material> GradientCreator::ExecuteReturn() const {
    std::vector<engine::Color> colors;
    std::vector<float> anchors;
    auto material = std::make_shared<engine::Material>(shader);
    const int n = static_cast<int>(gradient.colorKeys.size());
    for (int i = 0; i < n; ++i) {
        colors.push_back(gradient.colorKeys[static_cast<std::size_t>(i)].color);
        // Three keys get the anchors 0, 0.5 and 1.
        anchors.push_back(detail::ColorAnchor(i, n));
    }
    // The local colour arrays can be moved away; the alpha members are only read, so later calls
    // can use them again.
    detail::FillGradientMaterial(*material, std::move(colors), std::move(anchors), alphas, alphaAnchors);
    return material;
}

} // namespace PellamUtilities
