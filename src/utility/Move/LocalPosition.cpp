/*
 * Captures the start and end positions at construction and lets detail::StandardStep write the
 * positions between them, tied to the target object's life token.
 */
#include "utility/Move/LocalPosition.h"

#include "engine/GameObject.h"

#include <utility>

namespace PellamUtilities::Move {

// With isAdd, _endValue is an offset: start (1, 0, 0) plus (0, 2, 0) ends at (1, 2, 0). endValue
// relies on startValue being declared first.
LocalPosition::LocalPosition(engine::Transform& _target, engine::Vector3 _endValue, float _duration,
                             float _delay, std::function<void()> _onComplete, bool isAdd)
    : startValue(_target.localPosition()), target(_target),
      endValue(_endValue + (isAdd ? startValue : engine::Vector3::Zero())), duration(_duration),
      delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence LocalPosition::Execute() {
    return detail::StandardStep(
        KeepAlive(), target.gameObject().LifeToken(), startValue, endValue, duration, delay, OnComplete,
        [target = &target](const engine::Vector3& value) { target->SetLocalPosition(value); });
}

} // namespace PellamUtilities::Move
