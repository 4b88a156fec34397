/*
 * Builds a rotation step: the constructor fixes where the turn starts and ends, and Execute hands
 * both to StandardStep with a setter for the local rotation.
 */
#include "utility/UI/RotationUI.h"

#include "engine/GameObject.h"

#include <utility>

namespace PellamUtilities::UI {

// The initialiser of endValue reads startValue, so startValue must stay declared before it in the
// class.
RotationUI::RotationUI(engine::Transform& _target, float _endValue, float _duration, float _delay,
                       std::function<void()> _onComplete, bool isAdd)
    : startValue(_target.localRotation()), target(_target),
      endValue(engine::Quaternion::Euler(0, 0, _endValue) *
               (isAdd ? startValue : engine::Quaternion::Identity())),
      duration(_duration), delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence RotationUI::Execute() {
    return detail::StandardStep(
        KeepAlive(), target.gameObject().LifeToken(), startValue, endValue, duration, delay, OnComplete,
        [target = &target](const engine::Quaternion& value) { target->SetLocalRotation(value); });
}

} // namespace PellamUtilities::UI
