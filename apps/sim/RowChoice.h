#pragma once

// Which upgrade row a sensible player buys next, from what the rows show.

#include <optional>
#include <string>
#include <vector>

namespace sim {

// A row as the player weighs it.
struct RowOffer {
    std::string name;
    // The price as shown; nothing when the label shows none ("MAX").
    std::optional<double> price;
    // Its buy button can be pressed.
    bool affordable = false;
    // Bought at least once (its level badge is shown).
    bool owned = false;
};

// An affordable row never bought before any other (a new item starts paying at once), then the
// cheapest; on a tie, the one higher up the list. Nothing when no row can be bought.
std::optional<std::size_t> ChooseRow(const std::vector<RowOffer>& rows);

} // namespace sim
