/*
 * Declares a position tween whose end is fixed at construction while its start stays open to
 * change until Execute reads it.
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

// Moves a transform's local position from startValue to endValue.
class LocalPosition : public IPellamOperation {
public:
    LocalPosition(engine::Transform& _target, engine::Vector3 _endValue, float _duration, float _delay,
                  std::function<void()> _onComplete, bool isAdd = false);

    // Holds the position found at construction unless replaced; replacing it leaves endValue as it
    // was, even with isAdd.
    engine::Vector3 startValue;

    engine::Sequence Execute() override;

private:
    detail::Callbacks OnComplete;
    engine::Transform& target;
    const engine::Vector3 endValue;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::Move
