#pragma once

#include "engine/Math.h"
#include "engine/Transform.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <functional>

namespace PellamUtilities::Move {

// A two-phase pulse of a transform's local scale: startValue to value1 over duration1, then
// value1 to value2 over duration2.
class Bounce : public IPellamOperation {
public:
    Bounce(engine::Transform& _target, engine::Vector3 _value1, engine::Vector3 _value2, float _duration1,
           float _duration2, float _delay, std::function<void()> _onComplete, bool isFrom0 = false);

    engine::Vector3 startValue;

    engine::Sequence Execute() override;

private:
    static engine::Sequence Run(detail::Keep keep, detail::Life life, Bounce& op);

    detail::Callbacks OnComplete;
    engine::Transform& target;
    const engine::Vector3 value1;
    const engine::Vector3 value2;
    const float duration1;
    const float duration2;
    const float delay;
};

} // namespace PellamUtilities::Move
