#pragma once

// One language's texts: a flat table of key -> text, read from data/strings/<code>.json.
//
// A text made of pieces names them with placeholders: '%' followed by letters ("%level",
// "%s"), or by letters in braces where a letter follows ("%{value}s"). A '%' followed by anything
// else is the character itself ("-50%").

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace strings {

// A placeholder's name (without '%') and what it is replaced by.
using Piece = std::pair<std::string_view, std::string>;

class StringTable {
public:
    // The table in a JSON object of strings. On bad JSON, or an entry that is not a string, it
    // returns nothing and `error` says what and where, naming the table as `shownName`.
    static std::optional<StringTable> Parse(std::string_view json, const std::string& shownName,
                                            std::string& error);
    // The same from JSON already parsed.
    static std::optional<StringTable> FromJson(const nlohmann::json& value, const std::string& shownName,
                                               std::string& error);

    // The text of `key`; null when the table has none.
    const std::string* Find(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

// The placeholders a text names, each once ("level", "s").
std::set<std::string> PlaceholdersOf(std::string_view text);
// `text` with each placeholder replaced by its piece; one without a piece stays as written.
std::string Fill(std::string_view text, const std::vector<Piece>& pieces);

} // namespace strings
