// The string tables of data/strings: each language has every text of the English table, each
// with the same placeholders, and nothing the English table does not have.
#include "scenes/GameData.h"
#include "strings/Language.h"
#include "strings/StringTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace {

using strings::Language;
using strings::StringTable;

std::optional<StringTable> TableOf(Language language) {
    const std::string path =
        std::string(TOLLIVAR_DATA_DIR) + "/strings/" + std::string(strings::CodeOf(language)) + ".json";
    std::ifstream in(path);
    if (!in) {
        ADD_FAILURE() << path << " cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    std::optional<StringTable> table = StringTable::Parse(text.str(), path, error);
    EXPECT_TRUE(table) << error;
    return table;
}

TEST(StringTables, EveryLanguageHasEveryTextWithTheSamePlaceholders) {
    const std::optional<StringTable> en = TableOf(Language::English);
    ASSERT_TRUE(en && !en->entries().empty());
    const StringTable& english = *en;
    for (const Language language : strings::kLanguages) {
        const std::optional<StringTable> read = TableOf(language);
        if (!read) {
            continue;
        }
        const StringTable& table = *read;
        const std::string code(strings::CodeOf(language));
        for (const auto& [key, text] : english.entries()) {
            const std::string* translated = table.Find(key);
            if (!translated) {
                ADD_FAILURE() << code << ".json has no \"" << key << "\"";
                continue;
            }
            EXPECT_FALSE(translated->empty()) << code << ": " << key;
            EXPECT_EQ(strings::PlaceholdersOf(*translated), strings::PlaceholdersOf(text))
                << code << ": " << key;
        }
        for (const auto& [key, text] : table.entries()) {
            EXPECT_TRUE(english.Find(key)) << code << ".json has \"" << key << "\", which en.json has not";
        }
    }
}

} // namespace

namespace {

// The game reads the tables with the rest of its data: a language without a file there is not
// offered, so each must be there.
TEST(StringTables, TheDataFolderCarriesOneForEachLanguage) {
    const auto data = scenes::GameData::Load(TOLLIVAR_DATA_DIR);
    ASSERT_TRUE(data);
    for (const strings::Language language : strings::kLanguages) {
        EXPECT_TRUE(data->HasFile("strings/" + std::string(strings::CodeOf(language))))
            << strings::CodeOf(language);
    }
}

} // namespace

namespace {

// A scene shown in another language finds each text's key by the text: keys that share a whole
// text in one language must share it in every other.
TEST(StringTables, KeysThatShareATextShareItInEveryLanguage) {
    std::map<strings::Language, std::optional<StringTable>> tables;
    for (const Language language : strings::kLanguages) {
        tables[language] = TableOf(language);
        ASSERT_TRUE(tables[language]);
    }
    for (const auto& [from, table] : tables) {
        std::map<std::string, std::string> firstKey;
        for (const auto& [key, text] : table->entries()) {
            if (!strings::PlaceholdersOf(text).empty()) {
                continue; // shown filled in, never as it stands
            }
            const auto [seen, added] = firstKey.emplace(text, key);
            if (added) {
                continue;
            }
            for (const auto& [to, other] : tables) {
                EXPECT_EQ(*other->Find(key), *other->Find(seen->second))
                    << "\"" << seen->second << "\" and \"" << key << "\" read \"" << text << "\" in "
                    << strings::CodeOf(from) << " but not alike in " << strings::CodeOf(to);
            }
        }
    }
}

} // namespace
