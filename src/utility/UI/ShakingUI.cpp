/*
 * Builds a shake step: the constructor works out the first swing, and Execute passes it to
 * ShakeStep with a setter and a getter for the local rotation.
 */
#include "utility/UI/ShakingUI.h"

#include "engine/GameObject.h"

#include <utility>

namespace PellamUtilities::UI {

ShakingUI::ShakingUI(engine::Transform& _target, float _intensity, std::int32_t _nbrShaking, float _duration,
                     float _delay, std::function<void()> _onComplete)
    : startValue(_target.localRotation()), target(_target),
      move1Shake(engine::Quaternion::Euler(0, 0, _intensity)), nbrShaking(_nbrShaking), duration(_duration),
      delay(_delay) {
    // Set in the body because endValue is declared before move1Shake, which has no value yet while
    // endValue is initialised.
    endValue = startValue * move1Shake;
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence ShakingUI::Execute() {
    engine::Transform* t = &target;
    return detail::ShakeStep(
        KeepAlive(), target.gameObject().LifeToken(), startValue, endValue, move1Shake, nbrShaking, duration,
        delay, OnComplete, [t](const engine::Quaternion& value) { t->SetLocalRotation(value); },
        [t] { return t->localRotation(); });
}

} // namespace PellamUtilities::UI
