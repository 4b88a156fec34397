// Which precompressed copy of a file a browser takes, from its Accept-Encoding header.
#pragma once

#include <string_view>

namespace server {

enum class ContentCoding { Identity, Gzip, Brotli };

struct CodingChoice {
    bool brotli = false;
    bool gzip = false;
};

// What the header accepts: a coding named with a weight above 0, or "*" for any not named.
CodingChoice AcceptedCodings(std::string_view acceptEncoding);

// "br", "gzip" or "" for identity: the Content-Encoding value, also the suffix of the stored copy.
std::string_view CodingName(ContentCoding coding);

} // namespace server
