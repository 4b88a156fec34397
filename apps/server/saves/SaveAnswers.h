// The pieces of the save API's requests and answers: reading a bearer token, an If-Match generation
// and a device label, and writing JSON answers, generations' headers and the server's times.
#pragma once

#include "HttpMessage.h"
#include "saves/SaveStore.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace saves {

// "2026-12-31T21:40:00Z" for a time by the server's clock.
std::string Rfc3339(Millis at);

// The token of "Authorization: Bearer TOKEN" (the scheme in any case), or "" when there is none.
std::string_view BearerToken(const server::HttpRequest& request);

// A generation as an entity tag names it: "7" quoted (or bare); nothing for anything else, "*" and weak
// tags included.
std::optional<int64_t> ParseGeneration(std::string_view tag);
// A generation in a path: 1 to 9 digits without a leading zero.
std::optional<int64_t> ParseGenerationNumber(std::string_view text);

inline constexpr const char* kUnnamedDevice = "unnamed device";
// The X-Device-Label header (kUnnamedDevice when absent), or nothing when it is not 1 to 40 printable
// ASCII characters.
std::optional<std::string> DeviceLabel(const server::HttpRequest& request);

// An answer with a JSON body; never cached.
server::HttpResponse JsonAnswer(int status, const nlohmann::json& body);
// A refusal {"error": why}; logLine, when given, goes to the server's log (never a secret).
server::HttpResponse Refusal(int status, std::string_view why, std::string logLine = {});

// ETag for the generation, and when and by which device it was written (nothing more for generation 0).
void DescribeGeneration(server::HttpResponse& response, int64_t generation, const GenerationEntry* entry);

} // namespace saves
