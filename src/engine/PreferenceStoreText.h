#pragma once

// The text form of the preference store, shared by every backend. It is meant to be read by a
// person:
//
//   tollivar-preferences 2
//   float money 1616.04
//   int level 3
//   end 2
//   checksum 5f1c0d2e9a7b3c41
//
// One line per key, sorted by key. Keys are written as they are when they hold only printable
// ASCII other than space and backslash, or valid UTF-8; any other byte is written as \xHH, and the
// empty key as a lone backslash. Floats use the shortest form that reads back as the same 32-bit
// float, and are always finite: a text holding nan or inf is unreadable. The end line carries the
// key count, so a cut-off text is detected, and the checksum line (XXH3, 64 bits, in hex) covers
// every byte before it, so a changed digit is detected too. Version 1 texts, written before the
// checksum line, are still read; they are written as version 2 from then on.

#include "engine/PreferenceStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view kPreferenceHeader = "tollivar-preferences";
inline constexpr int kPreferenceFormatVersion = 2;
// The first version, without the checksum line.
inline constexpr int kPreferenceFormatVersionUnchecked = 1;

std::string SerializePreferences(const std::vector<PreferenceEntry>& sortedEntries);

enum class PreferenceParse {
    Good,
    // Every line reads well but the checksum does not match what they hold: `entries` are filled,
    // and `error` says so. The text was changed after it was written (a bad disk, an editor).
    ChecksumMismatch,
    // The header names a format version above this build's and the last line is the checksum of
    // everything before it (as every later format keeps it): a later version of the game wrote it.
    // Not damaged, just not readable here; `error` says so.
    NewerFormat,
    Bad,
};

// Fills `entries` (in file order) or gives an error naming the line and what is wrong.
PreferenceParse ParsePreferenceText(std::string_view text, std::vector<PreferenceEntry>& entries,
                                    std::string& error);
// True only for Good.
bool ParsePreferences(std::string_view text, std::vector<PreferenceEntry>& entries, std::string& error);

// The checksum line's value for `body`, the text before that line: 16 lowercase hex digits.
std::string PreferenceChecksum(std::string_view body);

std::string EscapePreferenceKey(std::string_view key);
bool UnescapePreferenceKey(std::string_view token, std::string& key);
std::string FormatPreferenceFloat(float value);

} // namespace engine
