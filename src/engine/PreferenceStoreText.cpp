#include "engine/PreferenceStoreText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace engine {

namespace {

// Length of the valid UTF-8 sequence of two bytes or more starting at `i`, or 0.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // checks below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would encode a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF, the last code point.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read.
    if (i + length > s.size() || byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// Gives -1 for anything that is no hex digit. Lower case is accepted although EscapePreferenceKey
// writes upper case.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Splits at single spaces; an empty piece (two spaces in a row) stays as an empty token.
std::vector<std::string_view> SplitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = line.find(' ', start);
        // For the last piece `space` is npos, and the oversized count is clamped by substr to the
        // rest of the line. An empty line therefore gives one empty token, never an empty list.
        tokens.push_back(line.substr(start, space - start));
        if (space == std::string_view::npos) {
            return tokens;
        }
        start = space + 1;
    }
}

#if __cpp_lib_to_chars >= 201611L
bool ParseFloat(std::string_view token, float& value) {
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value, std::chars_format::general);
    // Both tests are needed: from_chars stops without an error at the first character it cannot
    // use, so "1.5abc" would otherwise pass as 1.5.
    return result.ec == std::errc() && result.ptr == end;
}
#else
// The web build's standard library has no floating-point from_chars. strtof reads the same
// decimal forms; what only strtof would take (leading blanks, hex floats) is refused.
bool ParseFloat(std::string_view token, float& value) {
    if (token.find_first_of(" \t\n\v\f\rxX") != std::string_view::npos) {
        return false;
    }
    // strtof needs a terminating zero, which a view into the middle of a text does not have.
    const std::string copy(token);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
    // be mistaken for a new one.
    errno = 0;
    const float parsed = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) {
        return false;
    }
    // ERANGE also flags denormal results, which are fine; overflow and underflow to zero are not.
    if (errno == ERANGE && (!std::isfinite(parsed) || parsed == 0.0f)) {
        return false;
    }
    value = parsed;
    return true;
}
#endif

template <typename T> bool ParseNumber(std::string_view token, T& value) {
    // The strtof fallback relies on this: for an empty token it consumes nothing, its end check
    // still holds, and the result would be 0.
    if (token.empty()) {
        return false;
    }
    if constexpr (std::is_same_v<T, float>) {
        return ParseFloat(token, value);
    } else {
        const char* end = token.data() + token.size();
        const auto result = std::from_chars(token.data(), end, value);
        // Out-of-range numbers fail through `ec`, so 2147483648 is no valid 32-bit int; a minus
        // sign is refused for the unsigned key count.
        return result.ec == std::errc() && result.ptr == end;
    }
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kMaxShown = 40;
    // Cut by bytes before escaping, so the message stays printable but may show more than 40
    // characters. A UTF-8 character split by the cut appears as \xHH.
    std::string shown = EscapePreferenceKey(text.substr(0, kMaxShown));
    return "\"" + shown + (text.size() > kMaxShown ? "...\"" : "\"");
}

constexpr std::string_view kChecksumWord = "checksum";

std::string AtLine(std::size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

} // namespace

// The result is never empty and holds no space or control character, so it always stays one token
// on one line: "my key" becomes "my\x20key".
std::string EscapePreferenceKey(std::string_view key) {
    if (key.empty()) {
        // Cannot clash with another key, since a real backslash is written as \x5C.
        return "\\";
    }
    std::string out;
    out.reserve(key.size());
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < key.size();) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (c > 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (const std::size_t length = Utf8SequenceLength(key, i)) {
                out.append(key.substr(i, length));
                i += length;
                continue;
            }
        }
        // Also reached by a high byte that starts no valid sequence. Just that one byte is
        // escaped, and the scan resumes at the next.
        out += "\\x";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
        ++i;
    }
    return out;
}

// Undoes EscapePreferenceKey. On failure `key` may hold the part decoded so far.
bool UnescapePreferenceKey(std::string_view token, std::string& key) {
    key.clear();
    if (token == "\\") {
        return true;
    }
    if (token.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < token.size();) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c == '\\') {
            // An escape is four characters long; checking that here keeps the three reads below
            // inside the token.
            if (i + 4 > token.size()) {
                return false;
            }
            const int hi = token[i + 1] == 'x' ? HexDigit(token[i + 2]) : -1;
            const int lo = HexDigit(token[i + 3]);
            if (hi < 0 || lo < 0) {
                return false;
            }
            // For \x2F, `hi` is 2 and `lo` is 15, giving 47, the slash.
            key.push_back(static_cast<char>(hi * 16 + lo));
            i += 4;
        } else if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(token, i);
            if (length == 0) {
                // The writer escapes bytes that are not valid UTF-8, so a raw one means the text
                // was not written by it.
                return false;
            }
            key.append(token.substr(i, length));
            i += length;
        } else if (c > 0x20 && c < 0x7F) {
            key.push_back(static_cast<char>(c));
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

std::string FormatPreferenceFloat(float value) {
    char buffer[48];
#if __cpp_lib_to_chars >= 201611L
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the string is built up to `result.ptr`.
    return std::string(buffer, result.ptr);
#else
    // Fewest significant digits that read back as the same float; 9 always do.
    if (!std::isfinite(value)) {
        return std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    }
    // 1616.04 stops at six digits, since five give "1616". The largest float at four digits rounds
    // up to 3.403e+38, which ParseFloat refuses as overflow, and the loop goes on to 3.4028235e+38
    // at eight.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        float back = 0.0f;
        if (ParseFloat(buffer, back) && std::memcmp(&back, &value, sizeof value) == 0) {
            break;
        }
    }
    return buffer;
#endif
}

std::string PreferenceChecksum(std::string_view body) {
    const std::uint64_t hash = XXH3_64bits(body.data(), body.size());
    char buffer[17];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(hash));
    return buffer;
}

std::string SerializePreferences(const std::vector<PreferenceEntry>& sortedEntries) {
    std::string text;
    text.reserve(64 + sortedEntries.size() * 32);
    text.append(kPreferenceHeader).append(" ").append(std::to_string(kPreferenceFormatVersion)).append("\n");
    for (const PreferenceEntry& entry : sortedEntries) {
        text.append(entry.KindName())
            .append(" ")
            .append(EscapePreferenceKey(entry.key))
            .append(" ")
            .append(entry.ValueText())
            .append("\n");
    }
    text.append("end ").append(std::to_string(sortedEntries.size())).append("\n");
    const std::string checksum = PreferenceChecksum(text);
    text.append(kChecksumWord).append(" ").append(checksum).append("\n");
    return text;
}

namespace {

bool ParseHeader(std::string_view line, int& version, std::string& error) {
    const std::vector<std::string_view> tokens = SplitTokens(line);
    // What a foreign file holds is none of the log's business (it may be anything a player
    // pointed the game at), so only the expected start is named.
    if (tokens.size() != 2 || tokens[0] != kPreferenceHeader || !ParseNumber(tokens[1], version)) {
        error =
            AtLine(1, "not a preference file (it does not start with \"" + std::string(kPreferenceHeader) +
                          " " + std::to_string(kPreferenceFormatVersion) + "\")");
        return false;
    }
    if (version != kPreferenceFormatVersion && version != kPreferenceFormatVersionUnchecked) {
        error = AtLine(1, "format version " + std::to_string(version) + " is not one this game reads (" +
                              std::to_string(kPreferenceFormatVersionUnchecked) + " or " +
                              std::to_string(kPreferenceFormatVersion) + ")");
        return false;
    }
    return true;
}

bool ParseEntryLine(std::size_t lineNumber, const std::vector<std::string_view>& tokens,
                    std::string_view line, PreferenceEntry& entry, std::string& error) {
    if (tokens.size() != 3) {
        error = AtLine(lineNumber, "expected \"<kind> <key> <value>\", found " + Quoted(line));
        return false;
    }
    if (!UnescapePreferenceKey(tokens[1], entry.key)) {
        error = AtLine(lineNumber, "bad key " + Quoted(tokens[1]));
        return false;
    }
    bool valueOk = false;
    if (tokens[0] == "int") {
        entry.kind = PreferenceKind::Int;
        valueOk = ParseNumber(tokens[2], entry.intValue);
    } else if (tokens[0] == "float") {
        entry.kind = PreferenceKind::Float;
        valueOk = ParseNumber(tokens[2], entry.floatValue);
    } else {
        error = AtLine(lineNumber, "unknown kind " + Quoted(tokens[0]));
        return false;
    }
    if (!valueOk) {
        error = AtLine(lineNumber, "bad " + std::string(tokens[0]) + " value " + Quoted(tokens[2]) +
                                       " for key " + Quoted(entry.key));
        return false;
    }
    // The game never writes these; one read back would spread through every sum it meets.
    if (entry.kind == PreferenceKind::Float && !std::isfinite(entry.floatValue)) {
        error = AtLine(lineNumber, "float value " + Quoted(tokens[2]) + " for key " + Quoted(entry.key) +
                                       " is not a finite number");
        return false;
    }
    return true;
}

// Reads the text line by line: the header, the keys, the end line and (from version 2 on) the
// checksum line after it.
struct BodyReader {
    std::vector<PreferenceEntry>& entries;
    std::string& error;
    int version = 0;
    std::size_t endLine = 0;       // the end line's number, once read
    std::size_t checksumStart = 0; // where the checksum line starts in the text
    std::string_view checksumValue;
    std::unordered_set<std::string> seen;

    bool Read(std::string_view text);
    bool Line(std::size_t lineNumber, std::string_view line, std::size_t lineStart);
};

bool BodyReader::Read(std::string_view text) {
    std::size_t lineNumber = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t lineStart = position;
        const std::size_t newline = text.find('\n', position);
        std::string_view line = text.substr(position, newline - position);
        position = newline == std::string_view::npos ? text.size() : newline + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!Line(lineNumber, line, lineStart)) {
            return false;
        }
    }
    if (endLine == 0) {
        error = "no end line: the file is cut off after line " + std::to_string(lineNumber);
        return false;
    }
    if (version != kPreferenceFormatVersionUnchecked && checksumStart == 0) {
        error = "no checksum line: the file is cut off after line " + std::to_string(lineNumber);
        return false;
    }
    return true;
}

bool BodyReader::Line(std::size_t lineNumber, std::string_view line, std::size_t lineStart) {
    if (lineNumber == 1) {
        return ParseHeader(line, version, error);
    }
    const std::vector<std::string_view> tokens = SplitTokens(line);
    if (endLine != 0) {
        const bool checksumDue = version != kPreferenceFormatVersionUnchecked && checksumStart == 0;
        if (!checksumDue) {
            error = AtLine(lineNumber, "text after the end line");
            return false;
        }
        if (tokens.size() != 2 || tokens[0] != kChecksumWord || tokens[1].size() != 16 ||
            tokens[1].find_first_not_of("0123456789abcdef") != std::string_view::npos) {
            error = AtLine(lineNumber, "expected \"checksum\" and 16 hex digits, found " + Quoted(line));
            return false;
        }
        checksumStart = lineStart;
        checksumValue = tokens[1];
        return true;
    }
    if (tokens.size() == 2 && tokens[0] == "end") {
        std::size_t count = 0;
        if (!ParseNumber(tokens[1], count)) {
            error = AtLine(lineNumber, "bad key count " + Quoted(tokens[1]));
            return false;
        }
        if (count != entries.size()) {
            error = AtLine(lineNumber, "end line says " + std::to_string(count) + " keys, found " +
                                           std::to_string(entries.size()));
            return false;
        }
        endLine = lineNumber;
        return true;
    }
    PreferenceEntry entry;
    if (!ParseEntryLine(lineNumber, tokens, line, entry, error)) {
        return false;
    }
    if (!seen.insert(entry.key).second) {
        error = AtLine(lineNumber, "key " + Quoted(entry.key) + " appears twice");
        return false;
    }
    entries.push_back(std::move(entry));
    return true;
}

} // namespace

namespace {

// A later version's save ends, as this one's does, with the checksum of everything before that
// line: a header whose version alone was damaged (a 2 become a 3) fails it and counts as damage.
bool WrittenByANewerVersion(std::string_view text, int version) {
    if (version <= kPreferenceFormatVersion || text.empty() || text.back() != '\n') {
        return false;
    }
    const std::size_t lineStart = text.rfind('\n', text.size() - 2);
    if (lineStart == std::string_view::npos) {
        return false;
    }
    const std::string_view last = text.substr(lineStart + 1, text.size() - lineStart - 2);
    const std::string prefix = std::string(kChecksumWord) + " ";
    return last.size() == prefix.size() + 16 && last.substr(0, prefix.size()) == prefix &&
           last.substr(prefix.size()) == PreferenceChecksum(text.substr(0, lineStart + 1));
}

} // namespace

PreferenceParse ParsePreferenceText(std::string_view text, std::vector<PreferenceEntry>& entries,
                                    std::string& error) {
    entries.clear();
    if (text.empty()) {
        error = "empty file";
        return PreferenceParse::Bad;
    }
    BodyReader reader{entries, error};
    if (!reader.Read(text)) {
        entries.clear();
        return WrittenByANewerVersion(text, reader.version) ? PreferenceParse::NewerFormat
                                                            : PreferenceParse::Bad;
    }
    if (reader.version == kPreferenceFormatVersionUnchecked) {
        return PreferenceParse::Good;
    }
    const std::string expected = PreferenceChecksum(text.substr(0, reader.checksumStart));
    if (expected != reader.checksumValue) {
        error = AtLine(reader.endLine + 1, "the checksum " + std::string(reader.checksumValue) +
                                               " does not match the text (" + expected +
                                               "): it was changed after it was written");
        return PreferenceParse::ChecksumMismatch;
    }
    return PreferenceParse::Good;
}

bool ParsePreferences(std::string_view text, std::vector<PreferenceEntry>& entries, std::string& error) {
    const PreferenceParse result = ParsePreferenceText(text, entries, error);
    if (result != PreferenceParse::Good) {
        entries.clear();
        return false;
    }
    return true;
}

} // namespace engine
