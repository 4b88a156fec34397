#pragma once

#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <functional>

namespace PellamUtilities::Float {

// Feeds a float moving from startValue to endValue to a callback, once per frame.
class Interpolation : public IPellamOperation {
public:
    Interpolation(float _startValue, float _endValue, float _duration, float _delay,
                  std::function<void(float)> _callback, std::function<void()> _onComplete);

    float startValue;

    engine::Sequence Execute() override;

private:
    static engine::Sequence Run(detail::Keep keep, Interpolation& op);

    detail::Callbacks OnComplete;
    std::function<void(float)> callback;
    const float endValue;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::Float
