// The active player: plays an hour at a time with an hour away, taps six times a second and swipes
// every third gesture, and does everything the game offers as soon as it can.
#include "Profile.h"
#include "SimulatedPlayer.h"

namespace sim {

Profile ActiveProfile() {
    Profile p;
    p.name = "active";
    p.summary = "an hour of play, an hour away; 6 gestures a second, every third a swipe; buys, claims and "
                "restarts as soon as it can";
    p.defaultHours = 8;
    p.sessionMinutes = 60;
    p.awayMinutes = 60;
    p.gesturesPerSecond = 6;
    p.swipeEvery = 3;
    p.lookEvery = 0.5;
    p.look = [](SimulatedPlayer& player) {
        player.ClaimPopUps();
        if (player.FollowTutorial()) {
            return; // a hint on screen: what it asks comes first
        }
        player.StartBoosters();
        if (player.BattleOn()) {
            return; // the boss timer runs: no menus, only throwing
        }
        player.ClaimAchievements(5);
        player.FightBossAgain(0.3, 20);
        player.BuyUpgrades(true);
        player.SpendRubiesInShop();
        player.BuyProperties();
        player.RestartWhenRunSlows(3, 5);
    };
    return p;
}

} // namespace sim
