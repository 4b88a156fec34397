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
    // Paid with rubies, not money: saving for a row saves only its own currency.
    bool rubies = false;
};

// While a row it never bought is on show but out of reach, the player saves for it: it buys
// another level of an owned row only when that costs at most this share of the new row.
inline constexpr double kSavingShare = 0.1;

// An affordable row never bought before any other (a new item starts paying at once), then the
// cheapest, unless it is saving for a new row it cannot pay yet; on a tie, the one higher up the
// list. Nothing when no row is to be bought.
std::optional<std::size_t> ChooseRow(const std::vector<RowOffer>& rows);

// The lowest price, in rubies or in money, at which ChooseRow would buy one of these rows once
// the wallet pays it: when to come back to the menu. Nothing when no row is for sale.
std::optional<double> NextPrice(const std::vector<RowOffer>& rows, bool rubies);

// The price of the cheapest row never bought, in that currency, that the wallet cannot pay yet:
// what the player saves for. Nothing when it saves for none.
std::optional<double> SavingTarget(const std::vector<RowOffer>& rows, bool rubies);

} // namespace sim
