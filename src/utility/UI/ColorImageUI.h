/*
 * Declares the colour tween, whose constructor takes the image's present colour as the start.
 */
#pragma once

#include "engine/Math.h"
#include "engine/ui/Image.h"
#include "utility/IPellamOperation.h"
#include "utility/PellamStep.h"

#include <functional>

namespace PellamUtilities::UI {

// Fades a UI image's colour (alpha included) from startValue to endValue.
class ColorImageUI : public IPellamOperation {
public:
    ColorImageUI(engine::Image& _target, engine::Color _endValue, float _duration, float _delay,
                 std::function<void()> _onComplete);

    // Public and not const because StartFrom overwrites it before Execute; later changes have no
    // effect on the running sequence, which has its own copy.
    engine::Color startValue;

    engine::Sequence Execute() override;

private:
    detail::Callbacks OnComplete;
    engine::Image& target;
    const engine::Color endValue;
    const float duration;
    const float delay;
};

} // namespace PellamUtilities::UI
