#pragma once

// The haptic pulses a scenario feels: a recorder takes the place of the device's haptics while a
// file plays, and `expect haptic KIND` reads the last pulse. Like the sound checks, a check looks at
// the pulses since the game last ran after a check (or since the file began), so checks in a row,
// with no frames between them, look at the same pulses.

#include "engine/Services.h"

#include <memory>
#include <string>
#include <vector>

namespace sim {

class HapticChecks {
public:
    struct Outcome {
        bool ok = false;
        std::string expected;
        std::string got;
    };

    HapticChecks();
    ~HapticChecks();
    HapticChecks(const HapticChecks&) = delete;
    HapticChecks& operator=(const HapticChecks&) = delete;

    // Before a command that runs the game's frames: the pulses already checked are forgotten.
    void BeforeGameRuns();
    // The last pulse was of `kind` ("heavy", ..., or "none": no pulse at all).
    Outcome Last(const std::string& kind);

private:
    struct Recorder;
    std::shared_ptr<Recorder> recorder_;
    std::shared_ptr<engine::HapticsBackend> previous_;
    bool checked_ = false;
};

// "heavy", "medium", "success", "warning", "failure".
std::string HapticName(engine::HapticKind kind);

} // namespace sim
