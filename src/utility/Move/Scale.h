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

// Scales a transform's local scale from startValue to endValue.
class Scale : public IPellamOperation {
public:
    Scale(engine::Transform& _target, engine::Vector3 _endValue, float _duration, float _delay,
          std::function<void()> _onComplete);

    engine::Vector3 startValue;

    engine::Sequence Execute() override;

private:
    friend class PellamUtilities::Pellam; // ScaleTo0 adds its deactivation after the caller's callback
    detail::Callbacks OnComplete;
    engine::Transform& target;
    const engine::Vector3 endValue;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::Move
