#pragma once

// Numbers as the player reads them off the screen: money in its short form ("1.50K", "12.30aa",
// "999.50"), counts ("x3", "lvl 12", "150"). Approximate by nature (the short form keeps three
// figures), which is all a player's choices need.

#include <optional>
#include <string_view>

namespace sim {

// The amount a money text stands for; nothing when it is no amount ("MAX", "LOCKED", empty).
std::optional<double> ReadAmount(std::string_view text);

// The whole number at the end of a text after an optional prefix ("x3" with "x", "lvl 12" with
// "lvl "); nothing when the text does not have that form.
std::optional<int> ReadCount(std::string_view text, std::string_view prefix = {});

} // namespace sim
