/*
 * Turns per-axis settings into one swing rotation and passes it to detail::ShakeStep, with one
 * callback to write the local rotation and one to read it back.
 */
#include "utility/Move/Shaking.h"

#include "engine/GameObject.h"

#include <utility>

namespace PellamUtilities::Move {

Shaking::Shaking(engine::Transform& _target, engine::Vector3 _axes, engine::Vector3 _intensity,
                 std::int32_t _nbrShaking, float _duration, float _delay, std::function<void()> _onComplete)
    : startValue(_target.localRotation()), target(_target),
      move1Shake(
          engine::Quaternion::Euler(_axes.x * _intensity.x, _axes.y * _intensity.y, _axes.z * _intensity.z)),
      nbrShaking(_nbrShaking), duration(_duration), delay(_delay) {
    // Set in the body because endValue is declared before move1Shake. The swing multiplies on the
    // right, unlike the isAdd offset in LocalRotation.
    endValue = startValue * move1Shake;
    detail::AppendCallback(OnComplete, std::move(_onComplete));
}

engine::Sequence Shaking::Execute() {
    engine::Transform* t = &target;
    return detail::ShakeStep(
        KeepAlive(), target.gameObject().LifeToken(), startValue, endValue, move1Shake, nbrShaking, duration,
        delay, OnComplete, [t](const engine::Quaternion& value) { t->SetLocalRotation(value); },
        [t] { return t->localRotation(); });
}

} // namespace PellamUtilities::Move
