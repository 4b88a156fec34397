/*
 * Builds both rotations as quaternions at construction and leaves the blending, delay and
 * callbacks to detail::StandardStep.
 */
#include "utility/Move/LocalRotation.h"

#include "engine/GameObject.h"

#include <utility>

namespace PellamUtilities::Move {

// With isAdd the offset goes on the left of startValue. Quaternion products depend on order, so
// swapping them would in general change the end when the two turns have different axes.
LocalRotation::LocalRotation(engine::Transform& _target, engine::Quaternion _endValue, float _duration,
                             float _delay, std::function<void()> _onComplete, bool isAdd)
    : startValue(engine::Quaternion::Euler(_target.localEulerAngles())), target(_target),
      endValue(isAdd ? _endValue * startValue : _endValue), duration(_duration), delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence LocalRotation::Execute() {
    return detail::StandardStep(
        KeepAlive(), target.gameObject().LifeToken(), startValue, endValue, duration, delay, OnComplete,
        [target = &target](const engine::Quaternion& value) { target->SetLocalRotation(value); });
}

} // namespace PellamUtilities::Move
