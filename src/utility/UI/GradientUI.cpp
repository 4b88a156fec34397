/*
 * Builds a gradient material over several frames and puts it on the image in one go. The
 * constructor settles shader, alphas and anchors; Run gathers the colours, then fills and assigns
 * the material.
 */
#include "utility/UI/GradientUI.h"

#include "utility/GradientMaterial.h"

#include <utility>

namespace PellamUtilities::UI {

GradientUI::GradientUI(engine::Image& _target, Gradient _gradient, GradientType gradientType, float _delay,
                       std::function<void()> _onComplete)
    : target(_target), gradient(std::move(_gradient)),
      shader(engine::Shader::Find(detail::GradientShaderName(gradientType))),
      alphaAnchors(detail::FixedAlphaAnchors()), alphas(detail::FixedAlphas()), delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence GradientUI::Execute() {
    return Run(KeepAlive(), target.LifeToken(), *this);
}

// A static coroutine that reaches the operation through a reference, which stays valid only
// because keep owns it.
engine::Sequence GradientUI::Run([[maybe_unused]] detail::Keep keep, detail::Life life, GradientUI& op) {
    if (op.delay > 0) {
        co_await engine::WaitSeconds{op.delay};
    }
    std::vector<engine::Color> colors;
    std::vector<float> colorAnchors;
    auto mat = std::make_shared<engine::Material>(op.shader);
    // Three keys take three frames, with the material set on the fourth step; an empty gradient
    // skips the loop and waits for nothing.
    for (int z = 0; z < static_cast<int>(op.gradient.colorKeys.size()); ++z) {
        colors.push_back(op.gradient.colorKeys[static_cast<std::size_t>(z)].color);
        colorAnchors.push_back(detail::ColorAnchor(z, static_cast<int>(op.gradient.colorKeys.size())));
        co_await engine::NextFrame{};
    }
    // One check is enough, since the image is not touched before this point.
    if (!detail::Alive(life)) {
        co_return;
    }
    detail::FillGradientMaterial(*mat, std::move(colors), std::move(colorAnchors), op.alphas,
                                 op.alphaAnchors);
    op.target.material = std::move(mat);
    // Runs in the same step as the assignment, without StandardStep's extra frame.
    detail::RunCallbacks(op.OnComplete);
}

} // namespace PellamUtilities::UI
