#pragma once

namespace engine {

class Button;

// A widget that does what another button does (a badge over it): the front ends that list what can
// be pressed list it only while that button takes presses, as a touch on it would do nothing else.
class ButtonStandIn {
public:
    virtual ~ButtonStandIn() = default;
    virtual const Button* standsFor() const = 0;
};

} // namespace engine
