/*
 * Parses the numbers in displayed texts strictly: anything left over after the expected form gives
 * nullopt.
 */
#include "ShownText.h"

#include "core/ValueText.h"

#include <charconv>

namespace sim {

std::optional<double> ReadAmount(std::string_view text) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    double number = 0;
    auto [end, ec] = std::from_chars(first, last, number);
    if (ec != std::errc() || end == first) {
        return std::nullopt;
    }
    const std::string_view suffix(end, static_cast<std::size_t>(last - end));
    double unit = 1;
    // Each further entry of moneyC is worth 1000 times the one before, starting at 1. A number 1.5
    // with the suffix at index 2 thus gives 1500000; a suffix not in the list gives nullopt.
    for (std::string_view known : ValueText::moneyC) {
        if (suffix == known) {
            return number * unit;
        }
        unit *= 1000;
    }
    return std::nullopt;
}

std::optional<int> ReadCount(std::string_view text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) {
        return std::nullopt;
    }
    text.remove_prefix(prefix.size());
    int count = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return count;
}

} // namespace sim
