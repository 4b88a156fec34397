/*
 * Turns a Range header value and a file size into one answer: the whole file, one inclusive span
 * of bytes, or a refusal. Elements are split at commas and parsed into optional bounds without
 * looking at the size; a sole range is then resolved against it. Malformed text falls back to the
 * whole file, while a well-formed range that misses the file is unsatisfiable.
 */
#include "ByteRange.h"

#include <charconv>
#include <limits>
#include <optional>

namespace server {
namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A run of digits; a number past 64 bits reads as the largest one (it lies past any file's end anyway).
std::optional<uint64_t> Digits(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars consumes all the digits even on overflow, so this check comes first and separates
    // stray text ("12a" stops at the a) from a number that is merely too large.
    if (end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        return std::numeric_limits<uint64_t>::max();
    }
    return error == std::errc() ? std::optional(value) : std::nullopt;
}

struct Bounds {
    std::optional<uint64_t> first; // absent for a suffix range ("-500": the last 500 bytes)
    std::optional<uint64_t> last;  // absent for an open range ("500-": from byte 500 on)
};

std::optional<Bounds> ParseBounds(std::string_view text) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view firstText = text.substr(0, dash);
    const std::string_view lastText = text.substr(dash + 1);
    Bounds bounds;
    // The assignment stores the bound and tests it at once: an empty side stays absent, but a side
    // with unreadable text rejects the element.
    if (!firstText.empty() && !(bounds.first = Digits(firstText))) {
        return std::nullopt;
    }
    if (!lastText.empty() && !(bounds.last = Digits(lastText))) {
        return std::nullopt;
    }
    if (!bounds.first && !bounds.last) {
        return std::nullopt;
    }
    // A backwards range such as "9-5" counts as malformed, so it leads to the whole file and not
    // to a 416.
    if (bounds.first && bounds.last && *bounds.last < *bounds.first) {
        return std::nullopt;
    }
    return bounds;
}

// Relies on ParseBounds having set at least one bound: the suffix branch reads last unchecked.
ByteRange Resolve(const Bounds& bounds, uint64_t size) {
    ByteRange range;
    if (!bounds.first) { // suffix
        if (*bounds.last == 0 || size == 0) {
            range.kind = ByteRange::Kind::Unsatisfiable;
            return range;
        }
        range.kind = ByteRange::Kind::Part;
        // With size 1000, "-300" gives 700 to 999, and "-5000" is clamped to 0 to 999.
        range.first = *bounds.last >= size ? 0 : size - *bounds.last;
        range.last = size - 1;
        return range;
    }
    // This also catches every open or closed range on an empty file, so size - 1 below cannot
    // wrap.
    if (*bounds.first >= size) {
        range.kind = ByteRange::Kind::Unsatisfiable;
        return range;
    }
    range.kind = ByteRange::Kind::Part;
    range.first = *bounds.first;
    // With size 1000, "500-2000" and "500-" both end at 999.
    range.last = bounds.last && *bounds.last < size ? *bounds.last : size - 1;
    return range;
}

} // namespace

ByteRange ParseByteRange(std::string_view header, uint64_t size) {
    constexpr std::string_view kUnit = "bytes=";
    header = Trimmed(header);
    if (header.substr(0, kUnit.size()) != kUnit) {
        return {};
    }
    std::string_view rest = header.substr(kUnit.size());
    std::optional<Bounds> only;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view element = Trimmed(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        if (element.empty()) {
            continue; // HTTP lists may hold empty elements
        }
        const std::optional<Bounds> bounds = ParseBounds(element);
        if (!bounds) {
            return {};
        }
        // The second well-formed range ends the scan, so later elements are not read: "0-1,2-3,x"
        // is Several, while "0-1,x" is Whole.
        if (only) {
            ByteRange several;
            several.kind = ByteRange::Kind::Several;
            return several;
        }
        only = bounds;
    }
    return only ? Resolve(*only, size) : ByteRange{};
}

} // namespace server
