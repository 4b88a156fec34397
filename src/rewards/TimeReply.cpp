/*
 * Cuts a reply into fields and turns single fields into numbers. The parsers trim the blanks
 * around a field, drop one leading plus and then demand that the whole rest is a number, reporting
 * failure as an empty optional.
 */
#include "rewards/TimeReply.h"

#include "engine/PreferenceStoreText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace timereply {

namespace {

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // Blank text must leave here, since substr with a start of npos would throw.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// A leading "+" is allowed, as "-" is; from_chars takes only the minus.
std::string_view Unsigned(std::string_view text) {
    // "+5" becomes "5", but "+-5" and a lone "+" keep their plus, so the parsers refuse them.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
        return text.substr(1);
    }
    return text;
}

} // namespace

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (true) {
        const std::size_t next = text.find(separator, at);
        // Empty fields are kept: "a::b" split at ":" gives "a", "" and "b", and a separator at the
        // end adds a last empty field.
        fields.emplace_back(
            text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) {
            return fields;
        }
        at = next + 1;
    }
}

std::optional<int> ParseInt(std::string_view field) {
    const std::string_view text = Unsigned(Trim(field));
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses leftovers such as "12x"; the error code covers values too large for an
    // int.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseFloat(std::string_view field) {
    const std::string_view text = Unsigned(Trim(field));
    // Plain decimals only: no hexadecimal, no "inf" or "nan" words.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) {
        return std::nullopt;
    }
    // strtof needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    // strtof does not clear errno on success, so an old ERANGE would refuse a good number.
    errno = 0;
    const float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string Shown(float value) {
    return engine::FormatPreferenceFloat(value);
}

} // namespace timereply
