/*
 * Fades local scale through detail::StandardStep, from the scale found at construction unless
 * startValue is replaced before Execute.
 */
#include "utility/Move/Scale.h"

#include "engine/GameObject.h"

#include <utility>

namespace PellamUtilities::Move {

Scale::Scale(engine::Transform& _target, engine::Vector3 _endValue, float _duration, float _delay,
             std::function<void()> _onComplete)
    : startValue(_target.localScale()), target(_target), endValue(_endValue), duration(_duration),
      delay(_delay) {
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence Scale::Execute() {
    // The setter holds a plain pointer to the target; the life token passed beside it is what
    // tells of the target's destruction.
    return detail::StandardStep(
        KeepAlive(), target.gameObject().LifeToken(), startValue, endValue, duration, delay, OnComplete,
        [target = &target](const engine::Vector3& value) { target->SetLocalScale(value); });
}

} // namespace PellamUtilities::Move
