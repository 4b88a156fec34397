#include "saves/Secrets.h"

#include "save/Base64Url.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <sys/random.h>

namespace saves {
namespace {

// getrandom blocks only until the kernel's pool is first seeded, and never fails short of that for
// requests of at most 256 bytes; a signal may still cut it short.
std::string RandomBytes(size_t count) {
    std::string bytes(count, '\0');
    for (size_t filled = 0; filled < count;) {
        const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
        if (got < 0 && errno != EINTR) {
            throw std::runtime_error("the system's random source failed");
        }
        filled += got > 0 ? static_cast<size_t>(got) : 0;
    }
    return bytes;
}

bool IsBase64UrlOfLength(std::string_view text, size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_';
           });
}

constexpr size_t kIdLength = 22;    // 16 bytes
constexpr size_t kTokenLength = 43; // 32 bytes

} // namespace

std::string NewSlotId() {
    return save::EncodeBase64Url(RandomBytes(16));
}

std::string NewToken() {
    return save::EncodeBase64Url(RandomBytes(32));
}

std::string NewLinkCode() {
    // Bytes past the largest multiple of the alphabet's size are dropped, so that no letter is likelier.
    const auto size = static_cast<unsigned>(kLinkCodeAlphabet.size());
    const unsigned limit = 256 / size * size;
    std::string code;
    while (code.size() < kLinkCodeLength) {
        for (const char byte : RandomBytes(16)) {
            const auto value = static_cast<unsigned char>(byte);
            if (value < limit && code.size() < kLinkCodeLength) {
                code += kLinkCodeAlphabet[value % size];
            }
        }
    }
    return code;
}

bool IsSlotId(std::string_view text) {
    return IsBase64UrlOfLength(text, kIdLength);
}

bool IsToken(std::string_view text) {
    return IsBase64UrlOfLength(text, kTokenLength);
}

std::optional<std::string> NormalizeLinkCode(std::string_view typed) {
    std::string code;
    for (const char c : typed) {
        if (c == ' ' || c == '-') {
            continue;
        }
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (kLinkCodeAlphabet.find(upper) == std::string_view::npos || code.size() == kLinkCodeLength) {
            return std::nullopt;
        }
        code += upper;
    }
    if (code.size() != kLinkCodeLength) {
        return std::nullopt;
    }
    return code;
}

std::string SecretHash(std::string_view secret) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(secret.data(), secret.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

bool SameHash(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace saves
