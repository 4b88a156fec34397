#pragma once

// The sounds a scenario hears: a recorder takes the place of the sound output while a file plays, and
// `expect sound NAME` / `expect nosound [NAME]` read it. A check looks at the sounds the game asked
// for since the game last ran after a check (or since the file began), so checks in a row, with no
// frames between them, look at the same sounds.

#include "engine/AudioRecorder.h"

#include <string>

namespace sim {

class SoundChecks {
public:
    struct Outcome {
        bool ok = false;
        std::string expected;
        std::string got;
    };

    // Before a command that runs the game's frames: the sounds already checked are forgotten.
    void BeforeGameRuns();
    // `name` was heard.
    Outcome Heard(const std::string& name);
    // `name` was not heard; with an empty name, nothing was.
    Outcome NotHeard(const std::string& name);

private:
    static Outcome Unknown(const std::string& name);
    // The sounds heard, repeats counted: "throw x3, coin".
    std::string Heard() const;

    engine::AudioRecording recording_;
    bool checked_ = false;
};

} // namespace sim
