#pragma once

// Base64 with the URL alphabet ('-' and '_'), no padding: text that survives a chat window, a URL
// and a file name. Small enough to keep here; the libraries Debian has for it either lack the URL
// alphabet or do not build for the page.

#include <optional>
#include <string>
#include <string_view>

namespace save {

std::string EncodeBase64Url(std::string_view bytes);
// Nothing when a character is outside the alphabet or the length cannot be base64.
std::optional<std::string> DecodeBase64Url(std::string_view text);

} // namespace save
