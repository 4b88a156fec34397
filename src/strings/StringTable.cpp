#include "strings/StringTable.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace strings {

namespace {

bool IsNameChar(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

// A placeholder found at a '%': its name and how many characters it takes after the '%'.
struct Found {
    std::string_view name;
    std::size_t length = 0;
};

Found PlaceholderAt(std::string_view text, std::size_t percent) {
    const std::size_t start = percent + 1;
    const bool braced = start < text.size() && text[start] == '{';
    const std::size_t nameStart = braced ? start + 1 : start;
    std::size_t end = nameStart;
    while (end < text.size() && IsNameChar(text[end])) {
        ++end;
    }
    if (end == nameStart || (braced && (end >= text.size() || text[end] != '}'))) {
        return {};
    }
    return {text.substr(nameStart, end - nameStart), end - start + (braced ? 1 : 0)};
}

} // namespace

std::optional<StringTable> StringTable::Parse(std::string_view json, const std::string& shownName,
                                              std::string& error) {
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        error = shownName + ": not valid JSON: " + e.what();
        return std::nullopt;
    }
    return FromJson(value, shownName, error);
}

std::optional<StringTable> StringTable::FromJson(const nlohmann::json& value, const std::string& shownName,
                                                 std::string& error) {
    if (!value.is_object()) {
        error = shownName + ": expected an object of key -> text";
        return std::nullopt;
    }
    StringTable table;
    for (const auto& [key, text] : value.items()) {
        if (!text.is_string()) {
            error = shownName + ": " + key + ": expected a text";
            return std::nullopt;
        }
        table.entries_.emplace(key, text.get<std::string>());
    }
    return table;
}

const std::string* StringTable::Find(std::string_view key) const {
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

std::set<std::string> PlaceholdersOf(std::string_view text) {
    std::set<std::string> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            const Found found = PlaceholderAt(text, i);
            if (found.length > 0) {
                names.emplace(found.name);
            }
            i += found.length;
        }
    }
    return names;
}

std::string Fill(std::string_view text, const std::vector<Piece>& pieces) {
    std::string filled;
    filled.reserve(text.size() + 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Found found = text[i] == '%' ? PlaceholderAt(text, i) : Found{};
        const auto piece = std::find_if(pieces.begin(), pieces.end(), [&](const Piece& p) {
            return found.length > 0 && p.first == found.name;
        });
        if (piece != pieces.end()) {
            filled.append(piece->second);
            i += found.length;
        } else {
            filled.push_back(text[i]);
        }
    }
    return filled;
}

} // namespace strings
