#pragma once

#include "engine/Math.h"
#include "engine/Transform.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <functional>

namespace PellamUtilities::UI {

// Turns a UI element about the screen axis: its local rotation from startValue to endValue.
class RotationUI : public IPellamOperation {
public:
    // _endValue: degrees about z (added on top of the current rotation when isAdd).
    RotationUI(engine::Transform& _target, float _endValue, float _duration, float _delay,
               std::function<void()> _onComplete, bool isAdd = false);

    engine::Quaternion startValue;

    engine::Sequence Execute() override;

private:
    detail::Callbacks OnComplete;
    engine::Transform& target;
    const engine::Quaternion endValue;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::UI
