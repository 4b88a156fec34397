#pragma once

// The export string: the save text made safe to paste and to mail.
//
//   TOLLIVAR1:<the save text in base64url>:<checksum, 16 hex digits>:END
//
// The version comes first so an older game can tell a newer string and say so; the checksum
// (XXH3 over everything before it) and the end marker make a cut or mistyped paste show itself.
// Blanks and line breaks anywhere are ignored (mail programs wrap long lines).

#include <string>
#include <string_view>

namespace save {

inline constexpr std::string_view kExportPrefix = "TOLLIVAR";
inline constexpr int kExportVersion = 1;
// Anything longer is no export of ours (a save is a few kilobytes).
inline constexpr std::size_t kMaxExportLength = 1u << 20;

std::string MakeExportString(std::string_view saveText);
// The save text inside, or false and what is wrong with the string.
bool ReadExportString(std::string_view text, std::string& saveText, std::string& error);

} // namespace save
