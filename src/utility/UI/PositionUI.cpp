/*
 * Tweens a UI element's anchored position through the shared StandardStep, towards a fixed point
 * or by an offset.
 */
#include "utility/UI/PositionUI.h"

#include "engine/GameObject.h"

#include <utility>

namespace PellamUtilities::UI {

// endValue reads startValue, so startValue must be declared first in the class. An offset of 5
// begun at x = 12, halfway through another move, ends at 17.
PositionUI::PositionUI(engine::Transform& _target, engine::Vector2 _endValue, float _duration, float _delay,
                       std::function<void()> _onComplete, bool isAdd)
    : startValue(_target.anchoredPosition()), target(_target),
      endValue(_endValue + (isAdd ? startValue : engine::Vector2{})), duration(_duration), delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence PositionUI::Execute() {
    return detail::StandardStep(
        KeepAlive(), target.gameObject().LifeToken(), startValue, endValue, duration, delay, OnComplete,
        [target = &target](const engine::Vector2& value) { target->SetAnchoredPosition(value); });
}

} // namespace PellamUtilities::UI
