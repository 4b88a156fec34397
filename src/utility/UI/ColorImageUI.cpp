/*
 * Tweens an image's colour by giving the shared StandardStep two end colours and a small writer
 * for the image.
 */
#include "utility/UI/ColorImageUI.h"

#include <utility>

namespace PellamUtilities::UI {

ColorImageUI::ColorImageUI(engine::Image& _target, engine::Color _endValue, float _duration, float _delay,
                           std::function<void()> _onComplete)
    : startValue(_target.color), target(_target), endValue(_endValue), duration(_duration), delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence ColorImageUI::Execute() {
    // OnComplete goes in by reference, so KeepAlive() must hold this operation until the sequence
    // ends; the colours and times are copied.
    return detail::StandardStep(KeepAlive(), target.LifeToken(), startValue, endValue, duration, delay,
                                OnComplete,
                                [target = &target](const engine::Color& value) { target->color = value; });
}

} // namespace PellamUtilities::UI
