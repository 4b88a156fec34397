#pragma once

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <functional>
#include <memory>

namespace PellamUtilities::Material {

// Fades the main colour of an object's own material (its mesh renderer's private copy, so objects
// sharing the material keep theirs) from startValue to endValue.
class ColorMaterial : public IPellamOperation {
public:
    ColorMaterial(engine::Transform& _target, engine::Color _endValue, float _duration, float _delay,
                  std::function<void()> _onComplete);

    engine::Color startValue;

    engine::Sequence Execute() override;

private:
    detail::Callbacks OnComplete;
    const std::shared_ptr<engine::Material> target; // null without a mesh renderer and material
    const engine::Color endValue;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::Material
