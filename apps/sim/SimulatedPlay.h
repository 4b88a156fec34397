#pragma once

// A simulated player's sessions on one saved game: the game opened, played by the profile for a
// session, sent to the background and closed; the wall clock moved on by the time away (which the
// network clock's fake then answers at the next start); again, until the hours are over.

#include "GameSession.h"
#include "PlayRecord.h"
#include "Profile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace sim {

struct PlayRequest {
    Profile profile;
    // Wall-clock hours from the first start, time away included.
    double hours = 8;
    // Seeds the game's random numbers, and the player's own from them.
    std::uint64_t seed = 1;
    SceneRegistrar registerScenes;
    // Without it the saved game lives in memory; with it, in this file (an existing save is
    // played on from where it stands).
    std::optional<std::filesystem::path> savePath;
};

// The record of the play, or why the game could not be played.
std::variant<PlayRecord, std::string> PlaySimulated(const PlayRequest& request);

} // namespace sim
