#pragma once

#include "engine/ui/Image.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <functional>

namespace PellamUtilities::UI {

// Moves a UI image's fill amount from startValue to endValue (the start is given, not read).
class FillImageUI : public IPellamOperation {
public:
    FillImageUI(engine::Image& _target, float _startValue, float _endValue, float _duration, float _delay,
                std::function<void()> _onComplete);

    float startValue;

    engine::Sequence Execute() override;

private:
    detail::Callbacks OnComplete;
    engine::Image& target;
    const float endValue;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::UI
