#pragma once

// What buying several levels of an upgrade row would cost and give, worked out from the row's
// saved keys without writing any: the same sums a run of single presses makes, level by level, so
// that the row can show the total before the player pays it.

class UpgradeManger;

struct LevelsPlan {
    int levels = 0;       // levels in the plan
    float total = 0;      // what they cost together (money after the influence discount, or rubies)
    float valueAfter = 0; // the item's value once they are bought
    int multNAfter = 0;   // the critical multiplier's centre once they are bought
};

// The next `most` levels of `row` (fewer where a ruby item finishes). With `withinMeans`, only
// the levels the wallet (or the rubies) pays for one after the other, as a press buys them.
LevelsPlan PlanLevels(const UpgradeManger& row, int most, bool withinMeans);
