// The save service's secrets and names: slot ids, device tokens and link codes, made from the system's
// random source, and the hashes that are all the database ever holds of a token or a code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace saves {

// 22 characters of base64url (128 random bits): a slot's name in its address.
std::string NewSlotId();
// 43 characters of base64url (256 random bits): a device's key to a slot.
std::string NewToken();
// 8 characters of kLinkCodeAlphabet, each equally likely.
std::string NewLinkCode();

// Letters and digits that cannot be read as one another (no 0 O 1 I L).
inline constexpr std::string_view kLinkCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr size_t kLinkCodeLength = 8;

// Exactly the shapes the service makes; anything else never reaches the database.
bool IsSlotId(std::string_view text);
bool IsToken(std::string_view text);
// A typed code as the service made it: letters upper-cased, spaces and hyphens left out; nothing when
// what is left is not a code's shape.
std::optional<std::string> NormalizeLinkCode(std::string_view typed);

// SHA-256 as 64 lower-case hex digits.
std::string SecretHash(std::string_view secret);
// Compares two hashes in time that does not depend on where they differ.
bool SameHash(std::string_view a, std::string_view b);

} // namespace saves
