// The casual player: five minutes of play every two hours, three taps a second with a swipe now
// and then. It does what the screen puts in front of it: claims the pop-ups, follows the red dots
// on the menu buttons (and looks at its achievements once a session), takes the boosters it is
// given, spends its rubies on a chest or a booster upgrade, buys a property when a restart gave it
// influence, and before it fights a lost boss again spends what it has on upgrades. It restarts
// only when the tutorial asks.
#include "Profile.h"
#include "SimulatedPlayer.h"

namespace sim {

Profile CasualProfile() {
    Profile p;
    p.name = "casual";
    p.summary = "5 minutes of play every 2 hours; 3 gestures a second, every fourth a swipe; follows the red "
                "dots, claims, spends its rubies and influence, upgrades before a boss";
    p.defaultHours = 72;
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
        if (player.BattleOn()) {
            player.StartBoosters(); // kept for the boss
            return;
        }
        player.FollowBadges();
        player.ClaimAchievements(4); // once a session, or on the red dot
        player.BuyUpgrades(false);
        player.SpendRubiesInShop(false, 4); // once a session, or on the red dot
        player.BuyProperties();
        player.RestartWhenBossWalls(2);
        player.FightBossWithBooster();
        player.FightBossAgain(0.2, 10);
    };
    return p;
}

} // namespace sim
