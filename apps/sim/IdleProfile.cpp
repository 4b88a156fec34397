// The idle player: opens the game once an hour for a minute and never plays the stage (but for
// the gestures the tutorial asks for): it claims the pop-ups and buys upgrades, nothing else.
#include "Profile.h"
#include "SimulatedPlayer.h"

namespace sim {

Profile IdleProfile() {
    Profile p;
    p.name = "idle";
    p.summary = "a minute every hour; no play but what the tutorial asks; claims the pop-ups and buys "
                "upgrades";
    p.defaultHours = 48;
    p.sessionMinutes = 1;
    p.awayMinutes = 59;
    p.gesturesPerSecond = 0;
    p.lookEvery = 1;
    p.look = [](SimulatedPlayer& player) {
        player.ClaimPopUps();
        if (player.FollowTutorial()) {
            return; // a hint on screen: what it asks comes first
        }
        player.BuyUpgrades(false);
    };
    return p;
}

} // namespace sim
