#pragma once

// Number texts shown to the player and written to logs.
//
// The fixed-point formats ("f0", "f1", "f2": no, one or two decimals) round half away from zero on
// the exact value of the number, not on a printed approximation of it: 998.5 gives "999", 0.125 gives
// "0.13" and -2.5 gives "-3". A float holds a binary value, so 2.675f (whose value is
// 2.67499995231628...) gives "2.67" with two decimals. The decimal separator is always '.', whatever
// the process locale says. A result that rounds to zero is written without a minus sign ("0", never
// "-0"). Infinity and not-a-number give "inf", "-inf" and "nan".

#include <string>

// `value` with exactly `decimals` digits after the point (none and no point for 0; a negative count
// counts as 0).
std::string FormatFixed(double value, int decimals);

// The shortest text that reads back as the same 32-bit float: "2.4", "2", "1616.04", "1e+20",
// "-0", "inf", "nan". Between fixed and scientific notation the shorter wins, fixed on a tie.
std::string ShortestFloat(float value);

// The decimal separator of numbers shown to the player: the player's language's ('.' in English,
// ',' in the others), '.' until the language is chosen. Texts for logs and saves never use it.
char ShownDecimalSeparator();
void SetShownDecimalSeparator(char separator);
// A number's text (FormatFixed's, ShortestFloat's) as the player reads it: its '.' becomes the
// shown separator.
std::string ShownNumber(std::string numberText);

namespace NumberFormatDetail {
// ShortestFloat built on printf alone, for standard libraries without floating-point to_chars
// (the web build's). Always compiled, so the native tests hold it to the to_chars result.
std::string ShortestFloatByPrintf(float value);
} // namespace NumberFormatDetail
