#include "core/ValueText.h"

#include "core/NumberFormat.h"

#include <cmath>

std::string ValueText::Adapt(float value) {
    // Infinity and not-a-number pass every bound; they are shown as plain numbers. Negative
    // infinity would stop below 1000 but has no integer part to test, so it goes the same way.
    if (!std::isfinite(value)) {
        return ShortestFloat(value);
    }

    // The unit and its bound are 32-bit floats multiplied by 1000 at each power, rounding included:
    // from 1T on they are not exact powers of ten, and the bound past the 12th power overflows to
    // infinity, so every finite amount stops there at the latest.
    std::size_t power = 0;
    float unit = 1.0f;
    float bound = 1000.0f;
    while (power < kSuffixCount && !(value < bound)) {
        bound *= 1000.0f;
        unit *= 1000.0f;
        ++power;
    }
    if (power == kSuffixCount) {
        return ShortestFloat(value);
    }

    // Decimals only when the integer part is not a whole multiple of the unit. Both are whole
    // numbers held exactly by doubles, and fmod is exact, so the test has no width limit.
    const double integerPart = std::trunc(static_cast<double>(value));
    const bool whole = std::fmod(integerPart, static_cast<double>(unit)) == 0;
    const float shown = value / unit;

    std::string text(textBefore);
    text += ShownNumber(FormatFixed(shown, whole ? 0 : 2));
    text += moneyC[power];
    return text;
}
