#include "HapticChecks.h"

namespace sim {

std::string HapticName(engine::HapticKind kind) {
    switch (kind) {
    case engine::HapticKind::Heavy:
        return "heavy";
    case engine::HapticKind::Medium:
        return "medium";
    case engine::HapticKind::Success:
        return "success";
    case engine::HapticKind::Warning:
        return "warning";
    case engine::HapticKind::Failure:
        return "failure";
    }
    return "unknown";
}

struct HapticChecks::Recorder : engine::HapticsBackend {
    void Pulse(engine::HapticKind kind) override { pulses.push_back(kind); }
    std::vector<engine::HapticKind> pulses;
};

HapticChecks::HapticChecks() : recorder_(std::make_shared<Recorder>()) {
    previous_ = engine::Haptics::SetBackend(recorder_);
}

HapticChecks::~HapticChecks() {
    engine::Haptics::SetBackend(previous_);
}

void HapticChecks::BeforeGameRuns() {
    if (checked_) {
        recorder_->pulses.clear();
        checked_ = false;
    }
}

HapticChecks::Outcome HapticChecks::Last(const std::string& kind) {
    checked_ = true;
    const std::vector<engine::HapticKind>& pulses = recorder_->pulses;
    const std::string last = pulses.empty() ? "none" : HapticName(pulses.back());
    Outcome outcome;
    outcome.ok = last == kind;
    outcome.expected = kind == "none" ? "no haptic pulse" : "the last haptic pulse " + kind;
    if (pulses.empty()) {
        outcome.got = "no pulse";
        return outcome;
    }
    // Repeats in a row counted: "medium x34, warning, medium x2".
    outcome.got = "the pulses";
    for (std::size_t i = 0; i < pulses.size();) {
        std::size_t run = 1;
        while (i + run < pulses.size() && pulses[i + run] == pulses[i]) {
            ++run;
        }
        outcome.got += (i == 0 ? " " : ", ") + HapticName(pulses[i]);
        if (run > 1) {
            outcome.got += " x" + std::to_string(run);
        }
        i += run;
    }
    return outcome;
}

} // namespace sim
