#pragma once

#include "engine/Shader.h"
#include "engine/ui/Image.h"
#include "utility/Gradient.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <functional>
#include <memory>
#include <vector>

namespace PellamUtilities::UI {

// Puts a new gradient material on a UI image, taking one colour key of the gradient per frame.
class GradientUI : public IPellamOperation {
public:
    enum GradientType { LinearAlpha = 0, Linear = 1, RadialAlpha = 2 };

    GradientUI(engine::Image& _target, Gradient _gradient, GradientType gradientType, float _delay,
               std::function<void()> _onComplete);

    engine::Sequence Execute() override;

private:
    static engine::Sequence Run(detail::Keep keep, detail::Life life, GradientUI& op);

    detail::Callbacks OnComplete;
    engine::Image& target;
    const Gradient gradient;
    const std::shared_ptr<const engine::Shader> shader; // null when the type names no shader
    const std::vector<float> alphaAnchors;
    const std::vector<float> alphas;
    const float delay;
};

} // namespace PellamUtilities::UI
