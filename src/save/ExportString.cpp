#include "save/ExportString.h"

#include "engine/PreferenceStoreText.h"
#include "save/Base64Url.h"

#include <charconv>

namespace save {

namespace {

constexpr std::string_view kEndMarker = ":END";

std::string WithoutBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

bool Refuse(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

} // namespace

std::string MakeExportString(std::string_view saveText) {
    std::string text =
        std::string(kExportPrefix) + std::to_string(kExportVersion) + ":" + EncodeBase64Url(saveText);
    const std::string checksum = engine::PreferenceChecksum(text);
    return text + ":" + checksum + std::string(kEndMarker);
}

bool ReadExportString(std::string_view raw, std::string& saveText, std::string& error) {
    if (raw.size() > kMaxExportLength) {
        return Refuse(error,
                      "it is far too long for a saved game (" + std::to_string(raw.size()) + " characters)");
    }
    const std::string text = WithoutBlanks(raw);
    if (!text.starts_with(kExportPrefix)) {
        return Refuse(error, "it is not a saved game of this game (it does not start with \"TOLLIVAR\")");
    }
    const std::size_t colon = text.find(':');
    int version = 0;
    const char* versionStart = text.data() + kExportPrefix.size();
    const char* versionEnd = text.data() + (colon == std::string::npos ? text.size() : colon);
    const auto parsed = std::from_chars(versionStart, versionEnd, version);
    if (colon == std::string::npos || parsed.ec != std::errc() || parsed.ptr != versionEnd) {
        return Refuse(error, "its format version after \"TOLLIVAR\" is missing or not a number");
    }
    if (version > kExportVersion) {
        return Refuse(error, "it was made by a newer version of the game (format " + std::to_string(version) +
                                 "); update the game to load it");
    }
    if (version != kExportVersion) {
        return Refuse(error, "its format version " + std::to_string(version) + " is unknown");
    }
    if (!text.ends_with(kEndMarker)) {
        return Refuse(error, "it is cut off: the end marker \":END\" is missing");
    }
    const std::size_t checksumColon = text.rfind(':', text.size() - kEndMarker.size() - 1);
    if (checksumColon == colon || text.size() - kEndMarker.size() - checksumColon - 1 != 16) {
        return Refuse(error, "it is cut off or changed: the checksum before \":END\" is missing");
    }
    const std::string_view body = std::string_view(text).substr(0, checksumColon);
    const std::string_view checksum = std::string_view(text).substr(checksumColon + 1, 16);
    if (engine::PreferenceChecksum(body) != checksum) {
        return Refuse(error, "it was changed or mistyped: its checksum does not match");
    }
    std::optional<std::string> decoded = DecodeBase64Url(body.substr(colon + 1));
    if (!decoded) {
        return Refuse(error, "its saved game is not valid base64url");
    }
    saveText = std::move(*decoded);
    return true;
}

} // namespace save
