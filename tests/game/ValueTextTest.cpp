#include "core/ValueText.h"
#include "core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

struct AdaptCase {
    float value;
    const char* text;
};

void ExpectTexts(std::initializer_list<AdaptCase> cases) {
    for (const AdaptCase& c : cases) {
        EXPECT_EQ(ValueText::Adapt(c.value), c.text) << "value " << c.value;
    }
}

TEST(ValueTextAdapt, BelowOneThousandIsARoundedWholeNumber) {
    ExpectTexts({
        {0.0f, "0"},
        {0.4f, "0"},
        {0.5f, "1"}, // half away from zero, not to even
        {2.5f, "3"},
        {998.5f, "999"},
        {999.4f, "999"},
        {999.5f, "1000"},     // rounds up but keeps no suffix
        {999.99994f, "1000"}, // the last float below 1000
        {-5.0f, "-5"},
        {-2.5f, "-3"},
        {-999.5f, "-1000"},
        {-2500000.0f, "-2500000"}, // negative amounts never take a suffix
        {-0.4f, "0"},
        {-0.0f, "0"},
    });
}

TEST(ValueTextAdapt, WholeMultiplesOfTheUnitShowNoDecimals) {
    ExpectTexts({
        {1000.0f, "1K"},
        {1000.5f, "1K"}, // only the integer part is tested
        {2000.0f, "2K"},
        {2000.75f, "2K"},
        {1000000.0f, "1M"},
        {1000000.5f, "1M"},
        {1000000000.0f, "1B"},
        {3000000000.0f, "3B"},
    });
}

TEST(ValueTextAdapt, EverythingElseShowsTwoDecimals) {
    ExpectTexts({
        {1001.0f, "1.00K"},
        {1500.0f, "1.50K"},
        {1999.999f, "2.00K"},
        {1125.0f, "1.13K"}, // 1.125 exactly: half away from zero
        {2625.0f, "2.63K"},
        {1005.0f, "1.00K"}, // 1005 / 1000 as a float is just below 1.005
        {2500000.0f, "2.50M"},
        {123456792.0f, "123.46M"},
        {1500000000000.0f, "1.50T"},
        {1.2345e20f, "123.45bb"},
    });
}

// Just below each bound the amount still belongs to the lower power, and shows as 1000 of it.
TEST(ValueTextAdapt, LastFloatBelowEachBoundStaysOnTheLowerPower) {
    ExpectTexts({
        {999999.94f, "1000.00K"},
        {999999936.0f, "1000.00M"},
        {999999930368.0f, "1000.00B"},
    });
}

// From 1T on the unit is a power of 1000 rounded to a float at every step, not the exact power of
// ten: 1e12f is the unit itself, while the float nearest 2e21 is not twice the unit of "cc".
TEST(ValueTextAdapt, UnitsAreRepeatedlyRoundedFloats) {
    ExpectTexts({
        {1e12f, "1T"},
        {2e12f, "2T"},
        {1e21f, "1.00cc"},
        {2e21f, "2.00cc"},
        {1.9999999e21f, "2cc"}, // exactly twice the unit, far beyond 64-bit integers
        {1e37f, "10.00hh"},
    });
}

TEST(ValueTextAdapt, EverySuffixUpToTheLargestFloat) {
    ExpectTexts({
        {2e15f, "2aa"},
        {1.5e15f, "1.50aa"},
        {2e18f, "2bb"},
        {2.5e18f, "2.50bb"},
        {1.9999999e21f, "2cc"},
        {1.4999999e21f, "1.50cc"},
        {1.9999999e24f, "2dd"},
        {1.5e24f, "1.50dd"},
        {1.9999998e27f, "2ee"},
        {1.5e27f, "1.50ee"},
        {1.9999999e30f, "2ff"},
        {1.5e30f, "1.50ff"},
        {1.9999998e33f, "2gg"},
        {1.5e33f, "1.50gg"},
        {1.9999998e36f, "2hh"},
        {1.5e36f, "1.50hh"},
        {FLT_MAX, "340.28hh"},
    });
}

// The search runs off the end of the suffix list only for values that pass every bound; those are
// shown as plain numbers. Negative infinity has no integer part to test and is shown the same way.
TEST(ValueTextAdapt, NonFiniteAmountsAreShownAsPlainNumbers) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    ExpectTexts({
        {inf, "inf"},
        {-inf, "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
    });
}

} // namespace

namespace {

// The decimals follow the player's language; the suffixes, the rounding and logs' numbers do not.
TEST(ValueTextAdapt, TakesTheShownDecimalSeparator) {
    SetShownDecimalSeparator(',');
    EXPECT_EQ(ValueText::Adapt(1500.0f), "1,50K");
    EXPECT_EQ(ValueText::Adapt(2000.0f), "2K");
    EXPECT_EQ(ValueText::Adapt(12345678.0f), "12,35M");
    EXPECT_EQ(ShownNumber(FormatFixed(2.675f, 2)), "2,67");
    EXPECT_EQ(FormatFixed(1.5, 1), "1.5") << "a log's number keeps its point";
    SetShownDecimalSeparator('.');
    EXPECT_EQ(ValueText::Adapt(1500.0f), "1.50K");
}

} // namespace
