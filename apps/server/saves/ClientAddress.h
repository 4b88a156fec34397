// Whose request it is, for the limits per address: the connection's address, or, on a connection from
// a proxy we were told to trust, the address that proxy put last in X-Forwarded-For (nginx's
// $proxy_add_x_forwarded_for appends the address it saw, so what comes before it is the client's say).
#pragma once

#include "HttpMessage.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace saves {

class ClientAddress {
public:
    // Each address given with --trusted-proxy; std::invalid_argument naming one that is not an address.
    explicit ClientAddress(const std::vector<std::string>& trustedProxies);

    // The key the limits count under: an IPv4 address whole ("203.0.113.5"), an IPv6 one by its /64
    // ("2001:db8:1:2::/64"), since one host usually holds a whole /64.
    std::string KeyOf(const server::HttpRequest& request) const;

private:
    bool IsTrusted(std::string_view address) const;

    std::vector<std::array<unsigned char, 16>> trusted_;
};

// The limits' key of one address text; "" when it is not an address.
std::string AddressKey(std::string_view address);

} // namespace saves
