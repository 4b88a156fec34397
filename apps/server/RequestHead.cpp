#include "RequestHead.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace server {
namespace {

bool IsControl(char c, bool tabAllowed) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && !(tabAllowed && c == '\t')) || byte == 0x7f;
}

// A header name is a token: letters, digits and !#$%&'*+-.^_`|~ (no space, no colon, no control byte).
bool IsToken(std::string_view name) {
    static constexpr std::string_view kSymbols = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x80 && std::isalnum(byte) != 0) || kSymbols.find(c) != std::string_view::npos;
    });
}

HttpResponse Refused(int status, std::string_view text, bool json = false) {
    HttpResponse refused = RefusalResponse(status, text, json);
    refused.SetHeader("Connection", "close");
    return refused;
}

} // namespace

std::string FramingFault(const HttpRequest& request) {
    const std::string_view target = request.target;
    if (std::any_of(target.begin(), target.end(), [](char c) { return IsControl(c, false); })) {
        return "control byte in the request target";
    }
    if (target.find(' ') != std::string_view::npos) {
        return "space in the request target";
    }
    std::string_view length;
    for (const auto& [name, value] : request.headers) {
        if (!IsToken(name)) {
            return "header name that is not a token";
        }
        if (std::any_of(value.begin(), value.end(), [](char c) { return IsControl(c, true); })) {
            return "control byte in a header value";
        }
        if (SameHeaderName(name, "Content-Length")) {
            if (!length.empty() && value != length) {
                return "Content-Length headers that differ";
            }
            length = value;
        }
    }
    return {};
}

namespace {

// A body where the route takes none would only keep the connection busy; where it takes one, its length
// must be stated and within the cap.
std::optional<HttpResponse> CheckBody(const HttpRequest& request, const BodyRule& body) {
    const std::string_view length = request.Header("Content-Length");
    const bool chunked = !request.Header("Transfer-Encoding").empty();
    if (body.maxBytes == 0) {
        if ((!length.empty() && length != "0") || chunked) {
            return Refused(413, "Request bodies are not accepted", body.jsonErrors);
        }
        return std::nullopt;
    }
    if (chunked) {
        return Refused(411, "A body needs Content-Length", body.jsonErrors);
    }
    if (length.empty()) {
        return std::nullopt; // no body
    }
    size_t bytes = 0;
    const auto [end, fault] = std::from_chars(length.data(), length.data() + length.size(), bytes);
    if (fault != std::errc{} || end != length.data() + length.size()) {
        return Refused(400, "Content-Length is not a number", body.jsonErrors);
    }
    if (bytes > body.maxBytes) {
        return Refused(413, "The body is over " + std::to_string(body.maxBytes) + " bytes", body.jsonErrors);
    }
    return std::nullopt;
}

} // namespace

std::optional<HttpResponse> CheckRequestHead(const HttpRequest& request, size_t headBytes,
                                             const ServerLimits& limits, const BodyRule& body) {
    if (request.headers.size() > limits.maxHeaders || headBytes > limits.maxHeadBytes) {
        return Refused(431, "Request header fields too large");
    }
    // A head that could end somewhere else for a proxy in front is refused before anything reads it.
    if (const std::string fault = FramingFault(request); !fault.empty()) {
        HttpResponse refused = Refused(400, "Bad request");
        refused.logLine = "refused " + Printable(request.target) + ": " + fault;
        return refused;
    }
    if (std::optional<HttpResponse> refused = CheckBody(request, body)) {
        return refused;
    }
    const size_t hosts = request.HeaderCount("Host");
    if ((request.version == "HTTP/1.1" && hosts == 0) || hosts > 1) {
        return Refused(400, "Bad request: HTTP/1.1 needs exactly one Host header");
    }
    return std::nullopt;
}

} // namespace server
