#include "core/NumberFormat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

std::string NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    return value < 0 ? "-inf" : "inf";
}

// How many digits after the point the exact decimal expansion of a finite `value` has. A double is
// m * 2^e with m odd; for e < 0 its expansion ends after exactly -e digits.
int ExactFractionDigits(double value) {
    if (value == 0) {
        return 0;
    }
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(value), &exponent); // in [0.5, 1)
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int lowestBit = exponent - 53 + std::countr_zero(mantissa);
    return lowestBit < 0 ? -lowestBit : 0;
}

// Integer digits and fraction digits of the exact expansion of |value|. printf (glibc and musl
// alike) prints every digit exactly when asked for as many as the value has, so nothing is rounded
// here. Its decimal separator follows the locale, so the text is split on whatever is not a digit.
void ExactDigits(double magnitude, std::string& integerDigits, std::string& fractionDigits) {
    const int fractionCount = ExactFractionDigits(magnitude);
    // At most 309 integer digits, 1074 fraction digits and a separator of a few bytes.
    std::vector<char> buffer(static_cast<std::size_t>(fractionCount) + 340);
    const int length = std::snprintf(buffer.data(), buffer.size(), "%.*f", fractionCount, magnitude);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
    std::size_t integerEnd = 0;
    while (integerEnd < text.size() && text[integerEnd] >= '0' && text[integerEnd] <= '9') {
        ++integerEnd;
    }
    integerDigits.assign(text.substr(0, integerEnd));
    fractionDigits.assign(text.substr(fractionCount > 0 ? text.size() - fractionCount : text.size()));
}

// Adds one unit in the last place of a string of decimal digits.
void IncrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string FormatFixed(double value, int decimals) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    if (decimals < 0) {
        decimals = 0;
    }
    const auto kept = static_cast<std::size_t>(decimals);
    std::string integerDigits;
    std::string fractionDigits;
    ExactDigits(std::fabs(value), integerDigits, fractionDigits);

    // The dropped digits are exact, so they are at least half a unit of the last kept digit exactly
    // when the first of them is 5 or more.
    const bool roundUp = fractionDigits.size() > kept && fractionDigits[kept] >= '5';
    fractionDigits.resize(kept, '0');
    std::string digits = integerDigits + fractionDigits;
    if (roundUp) {
        IncrementDigits(digits);
    }

    std::string text;
    text.reserve(digits.size() + 2);
    if (value < 0 && digits.find_first_not_of('0') != std::string::npos) {
        text.push_back('-');
    }
    text.append(digits, 0, digits.size() - kept);
    if (kept > 0) {
        text.push_back('.');
        text.append(digits, digits.size() - kept, kept);
    }
    return text;
}

namespace {
char shownSeparator = '.';
} // namespace

char ShownDecimalSeparator() {
    return shownSeparator;
}

void SetShownDecimalSeparator(char separator) {
    shownSeparator = separator;
}

std::string ShownNumber(std::string numberText) {
    for (char& c : numberText) {
        if (c == '.') {
            c = shownSeparator;
        }
    }
    return numberText;
}

std::string ShortestFloat(float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    return NumberFormatDetail::ShortestFloatByPrintf(value);
#endif
}

namespace NumberFormatDetail {

namespace {

// Subtracts one unit in the last place; false when the digits would lose their leading digit.
bool DecrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '0') {
            --*it;
            return digits.front() != '0';
        }
        *it = '9';
    }
    return false;
}

// Whether the whole number `digits` times 10^scale reads back as `value`. No decimal separator
// takes part, so the locale does not either.
bool ReadsBackAs(const std::string& digits, int scale, float value) {
    const std::string text = digits + "e" + std::to_string(scale);
    return std::strtof(text.c_str(), nullptr) == value;
}

std::string ExponentText(int exponent) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return buffer;
}

} // namespace

std::string ShortestFloatByPrintf(float value) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) {
        return sign + "0";
    }
    // The fewest significant digits that read back as the same float. printf gives the nearest text
    // of each length; next to a power of two the float's rounding interval is lopsided, so the text
    // one unit above or below may read back when the nearest does not.
    const float magnitude = std::fabs(value);
    std::string significant;
    int scale = 0; // power of ten of the last digit of `significant`
    for (int precision = 1; precision <= 9; ++precision) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(magnitude));
        const std::string_view text(buffer);
        const std::size_t ePos = text.find('e');
        std::string nearest;
        for (char c : text.substr(0, ePos)) {
            if (c >= '0' && c <= '9') {
                nearest.push_back(c);
            }
        }
        scale = std::atoi(buffer + ePos + 1) - precision + 1;
        std::string above = nearest;
        IncrementDigits(above);
        std::string below = nearest;
        const bool hasBelow = DecrementDigits(below);
        if (ReadsBackAs(nearest, scale, magnitude)) {
            significant = nearest;
        } else if (ReadsBackAs(above, scale, magnitude)) {
            significant = above;
        } else if (hasBelow && ReadsBackAs(below, scale, magnitude)) {
            significant = below;
        }
        if (!significant.empty()) {
            break;
        }
    }
    while (significant.size() > 1 && significant.back() == '0') {
        significant.pop_back();
        ++scale;
    }
    const int exponent = scale + static_cast<int>(significant.size()) - 1;

    const int count = static_cast<int>(significant.size());
    std::string fixed;
    if (exponent >= count - 1) {
        // A whole number is written with all its digits, as to_chars does (123456792, not 123456790).
        std::string ignored;
        ExactDigits(std::fabs(static_cast<double>(value)), fixed, ignored);
    } else if (exponent >= 0) {
        fixed = significant.substr(0, exponent + 1) + "." + significant.substr(exponent + 1);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    }
    std::string scientific = significant.substr(0, 1);
    if (count > 1) {
        scientific.push_back('.');
        scientific.append(significant, 1);
    }
    scientific += ExponentText(exponent);
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

} // namespace NumberFormatDetail
