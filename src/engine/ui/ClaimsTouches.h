#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// Touches that begin on this widget or on any widget under it belong to the UI alone: the event
// system presses and clicks as ever, but the pointer that game code reads through Input sees no
// touch at all, from the frame it begins to the frame it ends. A panel laid over a play area takes
// its touches this way, so that tapping its buttons does not also play the game underneath.
class ClaimsTouches : public Component {
public:
    std::string_view TypeName() const override { return "ClaimsTouches"; }

    // Whether the top-most raycast target under `screenPosition` is held by an active, enabled
    // ClaimsTouches on itself or one of its parents.
    static bool AtPoint(Vector2 screenPosition);
};

} // namespace engine
