// Plays a scenario text on the real scenes in-process and says what failed, for tables of cases
// that differ only in a few keys and a reply.
#pragma once

#include "ScenarioPlayer.h"
#include "engine/Log.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace rewardstest {

// The runner's report (empty when every expectation held).
inline std::string Play(const std::string& text, const std::string& timeUrl = {},
                        const std::filesystem::path& save = {}) {
    engine::Log::SetEcho(false);
    sim::ParseResult parsed = sim::ParseScenario(text, "case.scn");
    if (auto* error = std::get_if<sim::ScenarioError>(&parsed)) {
        return error->Describe();
    }
    sim::PlayOptions options;
    options.registerScenes = [](engine::Engine& e) { return scenes::RegisterGameScenes(e); };
    options.timeUrl = timeUrl;
    if (!save.empty()) {
        options.savePath = save;
    }
    std::ostringstream out;
    const sim::FileOutcome outcome = sim::PlayScenario(std::get<sim::Scenario>(parsed), options, out);
    if (outcome.failed == 0 && !outcome.stopped && outcome.passed > 0) {
        return "";
    }
    return out.str() + "(" + std::to_string(outcome.failed) + " failed" +
           (outcome.stopped ? ", stopped" : "") + ")";
}

} // namespace rewardstest
