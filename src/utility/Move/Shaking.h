#pragma once

#include "engine/Math.h"
#include "engine/Transform.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <cstdint>
#include <functional>

namespace PellamUtilities::Move {

// A back-and-forth rotation of a transform's local rotation around its rest rotation, ending at rest.
class Shaking : public IPellamOperation {
public:
    Shaking(engine::Transform& _target, engine::Vector3 _axes, engine::Vector3 _intensity,
            std::int32_t _nbrShaking, float _duration, float _delay, std::function<void()> _onComplete);

    engine::Quaternion startValue;

    engine::Sequence Execute() override;

private:
    detail::Callbacks OnComplete;
    engine::Transform& target;
    engine::Quaternion endValue; // the rotation the current swing heads for
    engine::Quaternion move1Shake;
    const std::int32_t nbrShaking;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::Move
