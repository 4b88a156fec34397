/*
 * Runs a timed float tween as a coroutine: an optional delay, then one interpolated value per
 * frame, then the completion callbacks.
 */
#include "utility/Float/Interpolation.h"

#include <utility>

namespace PellamUtilities::Float {

Interpolation::Interpolation(float _startValue, float _endValue, float _duration, float _delay,
                             std::function<void(float)> _callback, std::function<void()> _onComplete)
    : startValue(_startValue), callback(std::move(_callback)), endValue(_endValue), duration(_duration),
      delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence Interpolation::Execute() {
    // The keep-alive handle travels as a by-value parameter, so the coroutine frame holds it while
    // op is used by reference across the waits.
    return Run(KeepAlive(), *this);
}

// The standard step without the closing write: the callback's last value is the one made with t = 1.
engine::Sequence Interpolation::Run([[maybe_unused]] detail::Keep keep, Interpolation& op) {
    float t = 0;
    if (op.delay > 0) {
        co_await engine::WaitSeconds{op.delay};
    }
    while (t < 1) {
        // Time advances before the write; from 10 to 20, t = 0.25 feeds 12.5.
        t = detail::Advance(t, op.duration);
        if (op.callback) {
            op.callback(engine::math::Lerp(op.startValue, op.endValue, t));
        }
        // This wait follows the last value too, so completion comes a frame after it.
        co_await engine::NextFrame{};
    }
    detail::RunCallbacks(op.OnComplete);
}

} // namespace PellamUtilities::Float
