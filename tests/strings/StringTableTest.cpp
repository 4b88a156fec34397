#include "strings/StringTable.h"
#include "strings/Language.h"

#include <gtest/gtest.h>

namespace {

using strings::Fill;
using strings::Language;
using strings::PlaceholdersOf;

TEST(StringTable, FillsNamedPiecesAndLeavesOtherPercentSignsAlone) {
    const struct {
        const char* text;
        const char* filled;
    } cases[] = {
        {"lvl %level", "lvl 7"},
        {"Throw x3 more money during %{value}s", "Throw x3 more money during 20s"},
        {"Have %value% chance", "Have 20% chance"},
        {"BOOSTER CHEST -50%", "BOOSTER CHEST -50%"},
        {"%level/%level", "7/7"},
        {"%unknown stays", "%unknown stays"},
        {"%{open", "%{open"},
        {"100 %", "100 %"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fill(c.text, {{"level", "7"}, {"value", "20"}}), c.filled) << c.text;
    }
}

TEST(StringTable, NamesThePlaceholdersOfAText) {
    EXPECT_EQ(PlaceholdersOf("Load the game from %time (%reason)?"),
              (std::set<std::string>{"time", "reason"}));
    EXPECT_EQ(PlaceholdersOf("during %{value}s, -50%"), (std::set<std::string>{"value"}));
    EXPECT_TRUE(PlaceholdersOf("100 % sure").empty());
}

TEST(StringTable, RefusesWhatIsNotAnObjectOfTexts) {
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {"{\"a\": 1}", "de.json: a: expected a text"},
        {"[\"a\"]", "de.json: expected an object of key -> text"},
        {"{\"a\": ", "de.json: not valid JSON: "},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(strings::StringTable::Parse(c.json, "de.json", error)) << c.json;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    std::string error;
    const auto table = strings::StringTable::Parse(R"({"row.max": "MÁX"})", "es.json", error);
    ASSERT_TRUE(table);
    EXPECT_EQ(*table->Find("row.max"), "MÁX");
    EXPECT_EQ(table->Find("row.min"), nullptr);
}

TEST(Language, ReadsTheDevicesWaysOfWritingALanguage) {
    const struct {
        const char* code;
        Language language;
    } cases[] = {
        {"de_DE.UTF-8", Language::German},
        {"de-AT", Language::German},
        {"fr", Language::French},
        {"fr_CA@euro", Language::French},
        {"es-419", Language::Spanish},
        {"ES", Language::Spanish},
        {"pt-BR", Language::BrazilianPortuguese},
        {"pt_PT", Language::BrazilianPortuguese},
        {"en_GB", Language::English},
        {"C.UTF-8", Language::English},
        {"POSIX", Language::English},
        {"", Language::English},
        {"it_IT", Language::English},
        {"d", Language::English},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strings::FromDeviceCode(c.code), c.language) << c.code;
    }
    for (const Language language : strings::kLanguages) {
        EXPECT_EQ(strings::FromDeviceCode(strings::CodeOf(language)), language);
        EXPECT_EQ(strings::FromSavedNumber(static_cast<int>(language)), language);
    }
    EXPECT_EQ(strings::FromSavedNumber(9), Language::English);
    EXPECT_EQ(strings::FromSavedNumber(-1), Language::English);
}

} // namespace
