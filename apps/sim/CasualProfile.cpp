// The casual player: five minutes of play every two hours, three taps a second with a swipe now
// and then; claims the pop-ups, buys upgrades, fights the boss again, takes the boosters it is
// given. No shop, no achievements, no properties: it restarts only when the tutorial asks.
#include "Profile.h"
#include "SimulatedPlayer.h"

namespace sim {

Profile CasualProfile() {
    Profile p;
    p.name = "casual";
    p.summary = "5 minutes of play every 2 hours; 3 gestures a second, every fourth a swipe; claims the "
                "pop-ups and buys upgrades";
    p.defaultHours = 96;
    p.sessionMinutes = 5;
    p.awayMinutes = 120;
    p.gesturesPerSecond = 3;
    p.swipeEvery = 4;
    p.lookEvery = 1;
    p.look = [](SimulatedPlayer& player) {
        player.ClaimPopUps();
        if (player.FollowTutorial()) {
            return; // a hint on screen: what it asks comes first
        }
        player.StartBoosters();
        if (player.BattleOn()) {
            return;
        }
        player.FightBossAgain(0.2, 10);
        player.BuyUpgrades(false);
    };
    return p;
}

} // namespace sim
