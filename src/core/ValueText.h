#pragma once

// The short text of a money amount, as the player sees it everywhere (wallet, goals, prices,
// rewards, floating throw values): the amount divided by the largest power of 1000 not above it,
// followed by the suffix naming that power ("1.50K", "2M", "12.30aa"). Whole multiples of the unit
// show no decimals, anything else two; below 1000 the amount is a rounded whole number.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

class ValueText {
public:
    // Suffixes by power of 1000.
    static constexpr std::size_t kSuffixCount = 17;
    static constexpr std::array<std::string_view, kSuffixCount> moneyC = {
        "", "K", "M", "B", "T", "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii", "jj", "kk", "ll"};

    // Put in front of every text.
    static constexpr std::string_view textBefore = "";

    // Safe to call from anywhere at any time: it keeps no state. The decimals follow the
    // player's language (ShownDecimalSeparator: "1,50K" in German).
    static std::string Adapt(float value);
};
