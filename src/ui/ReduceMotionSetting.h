#pragma once

#include "engine/Component.h"

// The player's choice of calm frames (reduced motion, engine::ReducedMotion), kept on this device
// under "reduceMotion". Until the player chooses, the device's own wish holds (a browser that
// prefers reduced motion starts it on), asked afresh at each start. Only the drawing changes with
// it; the scene plays as it always does. The settings panel's row "ReduceMotion" changes it.
class ReduceMotionSetting : public engine::Component {
public:
    // Whether frames are drawn calm by the saved choice, else by the device's wish.
    static bool Wanted();
    // The player's choice: kept and taken into the drawing at once.
    static void Choose(bool calm);

    // Takes the choice into the drawing as the scene wakes.
    void Awake() override;

    std::string_view TypeName() const override { return "ReduceMotionSetting"; }
};
