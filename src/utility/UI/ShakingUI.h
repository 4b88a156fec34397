#pragma once

#include "engine/Math.h"
#include "engine/Transform.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <cstdint>
#include <functional>

namespace PellamUtilities::UI {

// A side-to-side shake about the screen axis, by _intensity degrees each way, ending at rest.
class ShakingUI : public IPellamOperation {
public:
    ShakingUI(engine::Transform& _target, float _intensity, std::int32_t _nbrShaking, float _duration,
              float _delay, std::function<void()> _onComplete);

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

} // namespace PellamUtilities::UI
