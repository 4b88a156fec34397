#pragma once

// A simulated player's profile: how long it plays and stays away, how its hands move, and what it
// does each time it looks at the screen. Each profile is one small file (ActiveProfile.cpp,
// CasualProfile.cpp, IdleProfile.cpp) that reads as its policy; the skills it combines are the
// player's own (SimulatedPlayer.h).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class SimulatedPlayer;

struct Profile {
    std::string name;
    // One line for the command line's help.
    std::string summary;
    // How long `play` plays it unless told (wall-clock hours, time away included).
    int defaultHours = 8;
    // The game stays open this long, then the player is away this long before it opens it again.
    double sessionMinutes = 60;
    double awayMinutes = 0;
    // Gestures on the stage a second; 0: the hands rest, but for what the tutorial asks.
    double gesturesPerSecond = 0;
    // Every n-th gesture is a swipe up the stage instead of a tap; 0: taps only.
    int swipeEvery = 0;
    // Seconds between two looks at the screen.
    double lookEvery = 0.5;
    // What it does when it looks.
    std::function<void(SimulatedPlayer&)> look;
};

Profile ActiveProfile();
Profile CasualProfile();
Profile IdleProfile();

// The profile of that name; nothing when there is none.
std::optional<Profile> ProfileNamed(std::string_view name);
std::vector<Profile> AllProfiles();

} // namespace sim
