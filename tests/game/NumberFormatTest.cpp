#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};

TEST(FormatFixed, RoundsHalfAwayFromZeroOnTheExactValue) {
    const FixedCase cases[] = {
        // Exact halves: away from zero, never to even.
        {998.5, 0, "999"},
        {0.5, 0, "1"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.25, 1, "0.3"},
        {0.125, 2, "0.13"},
        {0.375, 2, "0.38"},
        {-0.125, 2, "-0.13"},
        // Written as a half but held just below it: the binary value decides.
        {2.675f, 2, "2.67"},
        {2.675, 2, "2.67"},
        {9.995f, 2, "9.99"},
        {1.005, 2, "1.00"},
        {0.015, 2, "0.01"},            // multiplying by 100 first would make this 1.5 and give 0.02
        {0.49999999999999994, 0, "0"}, // adding 0.5 first would round this up to 1
        // Written as a half but held just above it.
        {0.15f, 1, "0.2"},
        {0.15, 1, "0.1"}, // the double is below 0.15, the float above
        // Carries through every digit.
        {9.999, 2, "10.00"},
        {99.5, 0, "100"},
        {-99.9951171875, 2, "-100.00"},
        // Padding, large and tiny values.
        {0.0, 2, "0.00"},
        {1616.04f, 1, "1616.0"},
        {0.1f, 2, "0.10"},
        {1234567.0, 0, "1234567"},
        {1e20, 0, "100000000000000000000"},
        {16777217.0, 1, "16777217.0"},
        {5e-324, 2, "0.00"},
        {3.5, -1, "4"}, // a negative count of decimals counts as none
        // A result of zero has no sign.
        {-0.4, 0, "0"},
        {-0.004, 2, "0.00"},
        {-0.0, 1, "0.0"},
        // Not numbers.
        {std::numeric_limits<double>::infinity(), 2, "inf"},
        {-std::numeric_limits<double>::infinity(), 0, "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), 1, "nan"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text)
            << "value " << c.value << " decimals " << c.decimals;
    }
}

TEST(FormatFixed, LargestDoubleKeepsEveryIntegerDigit) {
    const std::string text = FormatFixed(DBL_MAX, 2);
    EXPECT_EQ(text.size(), 309u + 3u);
    EXPECT_EQ(text.substr(0, 6), "179769");
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
}

struct ShortestCase {
    float value;
    const char* text;
};

TEST(ShortestFloat, GivesTheShortestTextOfTheFloat) {
    const ShortestCase cases[] = {
        {2.4f, "2.4"},
        {2.0f, "2"},
        {1616.04f, "1616.04"},
        {0.1f, "0.1"},
        {-0.5f, "-0.5"},
        {16777216.0f, "16777216"},
        {123456792.0f, "123456792"}, // fixed notation, shorter than 1.2345679e+08, gives every digit
        {1e20f, "1e+20"},
        {1e-5f, "1e-05"},
        {0.001f, "0.001"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_TRUE_MIN, "1e-45"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {-std::numeric_limits<float>::infinity(), "-inf"},
    };
    for (const ShortestCase& c : cases) {
        EXPECT_EQ(ShortestFloat(c.value), c.text);
        EXPECT_EQ(NumberFormatDetail::ShortestFloatByPrintf(c.value), c.text);
    }
}

// Random bit patterns cover every exponent, subnormals included. Each text must read back as the
// same float, and the printf-only form (used where to_chars has no floats) must give the same text.
TEST(ShortestFloat, ReadsBackAsTheSameFloat) {
    std::mt19937 random(20240611u);
    int checked = 0;
    while (checked < 50000) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) {
            continue;
        }
        ++checked;
        const std::string text = ShortestFloat(value);
        float readBack = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), readBack);
        ASSERT_EQ(result.ec, std::errc()) << text;
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(readBack), std::bit_cast<std::uint32_t>(value)) << text;
        ASSERT_EQ(NumberFormatDetail::ShortestFloatByPrintf(value), text);
    }
}

// Next to a power of two the gap below a float is half the gap above, so the nearest text of some
// length may not read back while the one a unit above does (1.2621775e-29). Those are the only
// floats where that can happen; check them all.
TEST(ShortestFloat, PrintfFormAgreesOnEveryPowerOfTwo) {
    for (std::uint32_t exponentBits = 0; exponentBits < 255; ++exponentBits) {
        const float value = std::bit_cast<float>(exponentBits << 23);
        ASSERT_EQ(NumberFormatDetail::ShortestFloatByPrintf(value), ShortestFloat(value));
    }
}

} // namespace
