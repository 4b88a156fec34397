/*
 * Declares a rotation tween that takes its end as a quaternion, so angles have to be converted
 * before they reach the constructor.
 */
#pragma once

#include "engine/Math.h"
#include "engine/Transform.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <functional>

namespace PellamUtilities {
class Pellam;
}

namespace PellamUtilities::Move {

// Turns a transform's local rotation from startValue to endValue (normalised linear).
class LocalRotation : public IPellamOperation {
public:
    LocalRotation(engine::Transform& _target, engine::Quaternion _endValue, float _duration, float _delay,
                  std::function<void()> _onComplete, bool isAdd = false);

    // Assign it before Execute to start elsewhere; an isAdd end has already been computed from the
    // rotation at construction.
    engine::Quaternion startValue;

    engine::Sequence Execute() override;

private:
    detail::Callbacks OnComplete;
    engine::Transform& target;
    const engine::Quaternion endValue;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::Move
