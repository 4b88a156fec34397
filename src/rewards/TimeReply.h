#pragma once

// Reading the network clock's reply: "date/time", the date made of "-"-separated fields whose
// second is the day number, the time "hours:minutes:seconds". Each field is taken on its own, so
// that a bad reply stops at the first field that cannot be taken.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace timereply {

// The text split at every `separator` (an empty text is one empty field).
std::vector<std::string> Split(std::string_view text, char separator);

// A decimal integer ("13", " 7", "+2"); nothing when the field is not one.
std::optional<int> ParseInt(std::string_view field);
// A decimal number ("30", "12.5", "1e1"); nothing when the field is not a finite one.
std::optional<float> ParseFloat(std::string_view field);

// A number the way the log shows it: "23", "-1800", "12.5".
std::string Shown(float value);

} // namespace timereply
