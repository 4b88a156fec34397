#pragma once

// The text form of the preference store, shared by every backend. It is meant to be read by a
// person:
//
//   tollivar-preferences 1
//   float money 1616.04
//   int level 3
//   end 2
//
// One line per key, sorted by key. Keys are written as they are when they hold only printable
// ASCII other than space and backslash, or valid UTF-8; any other byte is written as \xHH, and the
// empty key as a lone backslash. Floats use the shortest form that reads back as the same 32-bit
// float, and are always finite: a text holding nan or inf is unreadable. The end line carries the
// key count, so a cut-off text is detected.

#include "engine/PreferenceStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::string_view kPreferenceHeader = "tollivar-preferences";
inline constexpr int kPreferenceFormatVersion = 1;

std::string SerializePreferences(const std::vector<PreferenceEntry>& sortedEntries);

// Fills `entries` (in file order) or gives an error naming the line and what is wrong.
bool ParsePreferences(std::string_view text, std::vector<PreferenceEntry>& entries, std::string& error);

std::string EscapePreferenceKey(std::string_view key);
bool UnescapePreferenceKey(std::string_view token, std::string& key);
std::string FormatPreferenceFloat(float value);

} // namespace engine
