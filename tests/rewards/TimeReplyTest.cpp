// The pieces that read the network clock's reply ("2026-12-31/13:05:42"): its fields, and the
// numbers in them, taken one by one so that a bad reply stops at the first bad field.

#include "rewards/TimeReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

TEST(TimeReply, SplitKeepsEveryFieldEmptyOnesToo) {
    EXPECT_EQ(timereply::Split("2026-12-31/13:05:42", '/'), (Fields{"2026-12-31", "13:05:42"}));
    EXPECT_EQ(timereply::Split("2026-12-31", '-'), (Fields{"2026", "12", "31"}));
    EXPECT_EQ(timereply::Split("13:05", ':'), (Fields{"13", "05"})) << "the caller sees the third is missing";
    EXPECT_EQ(timereply::Split("a//b/", '/'), (Fields{"a", "", "b", ""}));
    EXPECT_EQ(timereply::Split("", '/'), (Fields{""}));
    EXPECT_EQ(timereply::Split("no separator", '/'), (Fields{"no separator"}));
}

TEST(TimeReply, DayNumbersAreWholeDecimals) {
    const struct {
        const char* field;
        std::optional<int> day;
    } cases[] = {
        {"13", 13},
        {"07", 7},
        {" 7 ", 7},
        {"+2", 2},
        {"-1", -1},
        {"31\r\n", 31},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"0x1f", std::nullopt},
        {"++2", std::nullopt},
        {"+-2", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timereply::ParseInt(c.field), c.day) << '"' << c.field << '"';
    }
}

TEST(TimeReply, TimeFieldsAreFiniteDecimals) {
    const struct {
        const char* field;
        std::optional<float> value;
    } cases[] = {
        {"30", 30.0f},           {"05", 5.0f},
        {"12.5", 12.5f},         {"1e1", 10.0f},
        {" 42\n", 42.0f},        {"+3", 3.0f},
        {"-0.5", -0.5f},         {"", std::nullopt},
        {"inf", std::nullopt},   {"nan", std::nullopt},
        {"0x10", std::nullopt},  {"1e39", std::nullopt},
        {"12:30", std::nullopt}, {"1.2.3", std::nullopt},
        {"5 s", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(timereply::ParseFloat(c.field), c.value) << '"' << c.field << '"';
    }
}

TEST(TimeReply, NumbersAreLoggedInTheirShortestForm) {
    EXPECT_EQ(timereply::Shown(23), "23");
    EXPECT_EQ(timereply::Shown(-1800), "-1800");
    EXPECT_EQ(timereply::Shown(12.5f), "12.5");
    EXPECT_EQ(timereply::Shown(0.1f), "0.1");
}

} // namespace
