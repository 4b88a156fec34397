#pragma once

#include "engine/Math.h"
#include "engine/Transform.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <functional>

namespace PellamUtilities::UI {

// Moves a UI element's anchored position from startValue to endValue.
class PositionUI : public IPellamOperation {
public:
    PositionUI(engine::Transform& _target, engine::Vector2 _endValue, float _duration, float _delay,
               std::function<void()> _onComplete, bool isAdd = false);

    engine::Vector2 startValue;

    engine::Sequence Execute() override;

private:
    detail::Callbacks OnComplete;
    engine::Transform& target; // a rectangle transform
    const engine::Vector2 endValue;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::UI
