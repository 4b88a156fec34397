/*
 * Tweens an image's fill amount through the shared StandardStep, from a start value the caller
 * supplies.
 */
#include "utility/UI/FillImageUI.h"

#include <utility>

namespace PellamUtilities::UI {

FillImageUI::FillImageUI(engine::Image& _target, float _startValue, float _endValue, float _duration,
                         float _delay, std::function<void()> _onComplete)
    : startValue(_startValue), target(_target), endValue(_endValue), duration(_duration), delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence FillImageUI::Execute() {
    // Only the progress t is limited to 0..1, not the amounts: an endValue of 1.5 is written to
    // fillAmount as 1.5.
    return detail::StandardStep(KeepAlive(), target.LifeToken(), startValue, endValue, duration, delay,
                                OnComplete,
                                [target = &target](const float& value) { target->fillAmount = value; });
}

} // namespace PellamUtilities::UI
