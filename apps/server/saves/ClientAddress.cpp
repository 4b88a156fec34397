#include "saves/ClientAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace saves {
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

// The address as 16 bytes, IPv4 ones mapped into IPv6 (::ffff:a.b.c.d), so that both spellings match.
std::optional<std::array<unsigned char, 16>> Parse(std::string_view text) {
    const std::string copy(Trimmed(text));
    std::array<unsigned char, 16> bytes{};
    in_addr v4{};
    if (inet_pton(AF_INET, copy.c_str(), &v4) == 1) {
        bytes[10] = bytes[11] = 0xff;
        std::memcpy(bytes.data() + 12, &v4, 4);
        return bytes;
    }
    if (inet_pton(AF_INET6, copy.c_str(), bytes.data()) == 1) {
        return bytes;
    }
    return std::nullopt;
}

bool IsMappedV4(const std::array<unsigned char, 16>& bytes) {
    return std::all_of(bytes.begin(), bytes.begin() + 10, [](unsigned char b) { return b == 0; }) &&
           bytes[10] == 0xff && bytes[11] == 0xff;
}

} // namespace

std::string AddressKey(std::string_view address) {
    const std::optional<std::array<unsigned char, 16>> bytes = Parse(address);
    if (!bytes) {
        return {};
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (IsMappedV4(*bytes)) {
        inet_ntop(AF_INET, bytes->data() + 12, text, sizeof text);
        return text;
    }
    std::array<unsigned char, 16> prefix{};
    std::copy(bytes->begin(), bytes->begin() + 8, prefix.begin());
    inet_ntop(AF_INET6, prefix.data(), text, sizeof text);
    return std::string(text) + "/64";
}

ClientAddress::ClientAddress(const std::vector<std::string>& trustedProxies) {
    for (const std::string& proxy : trustedProxies) {
        const std::optional<std::array<unsigned char, 16>> bytes = Parse(proxy);
        if (!bytes) {
            throw std::invalid_argument("--trusted-proxy " + proxy + " is not an IP address");
        }
        trusted_.push_back(*bytes);
    }
}

bool ClientAddress::IsTrusted(std::string_view address) const {
    const std::optional<std::array<unsigned char, 16>> bytes = Parse(address);
    return bytes && std::find(trusted_.begin(), trusted_.end(), *bytes) != trusted_.end();
}

std::string ClientAddress::KeyOf(const server::HttpRequest& request) const {
    const std::string own = AddressKey(request.peerAddress);
    if (!IsTrusted(request.peerAddress)) {
        return own;
    }
    // The last entry of the last X-Forwarded-For header is the one our proxy wrote.
    std::string_view forwarded;
    for (const auto& [name, value] : request.headers) {
        if (server::SameHeaderName(name, "X-Forwarded-For")) {
            forwarded = value;
        }
    }
    const size_t comma = forwarded.rfind(',');
    const std::string_view last = comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1);
    const std::string key = AddressKey(last);
    return key.empty() ? own : key;
}

} // namespace saves
