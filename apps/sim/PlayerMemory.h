#pragma once

// What the simulated player remembers from one look at the screen to the next, and from one
// session to the next: prices it saw in menus it has closed, when it last looked, how its levels
// went. A person's memory, not the game's: nothing here is read from the saved game.

#include <limits>
#include <optional>
#include <set>
#include <string>

namespace sim {

struct PlayerMemory {
    // The cheapest price it saw in each menu, by currency; nothing: it never looked.
    std::optional<double> cheapestUpgrade;
    std::optional<double> cheapestRubyUpgrade;
    std::optional<double> cheapestShopItem;
    std::optional<double> cheapestProperty;
    // A shop item it never bought and could not pay at its last visit: the rubies are kept for it.
    std::optional<double> shopItemSavedFor;
    // The shop items and properties it bought at least once, by row name; the boosters it started
    // at least once, by the name of their upgrade row.
    std::set<std::string> bought;
    std::set<std::string> boostersUsed;

    // When it last opened the clothes upgrades, the achievements, the shop and the estate (seconds of play).
    double upgradesLookedAt = -std::numeric_limits<double>::infinity();
    double achievementsLookedAt = -std::numeric_limits<double>::infinity();
    double shopLookedAt = -std::numeric_limits<double>::infinity();
    double estateLookedAt = -std::numeric_limits<double>::infinity();

    // The level label as last seen, since when (seconds of play), and how long the level
    // before it took.
    int level = 0;
    double levelSince = 0;
    std::optional<double> previousLevelTook;

    // How fast the step bar fills, from the money still missing as read at each look: the last
    // reading, when it was taken, and the pace (money a second, smoothed over the last looks).
    std::optional<double> missing;
    double missingReadAt = 0;
    double pace = 0;

    // The boss battle under way: the goal as first shown, and what was still missing at the last look.
    std::optional<double> battleGoal;
    double battleMissing = 0;

    // A lost boss battle waiting for its retry: since when, the share of the goal it filled, its pace then,
    // and the pace that would have won it (nothing until taken).
    std::optional<double> lostAt;
    double lostShare = 1;
    double lostPace = 0;
    std::optional<double> paceToWin;
    // Boss battles lost since the last level won.
    int lostInARow = 0;
};

} // namespace sim
