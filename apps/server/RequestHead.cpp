#include "RequestHead.h"

#include <algorithm>
#include <cctype>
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

HttpResponse Refused(int status, std::string_view text) {
    HttpResponse refused = ErrorResponse(status, text);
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

std::optional<HttpResponse> CheckRequestHead(const HttpRequest& request, size_t headBytes,
                                             const ServerLimits& limits) {
    if (request.headers.size() > limits.maxHeaders || headBytes > limits.maxHeadBytes) {
        return Refused(431, "Request header fields too large");
    }
    // A head that could end somewhere else for a proxy in front is refused before anything reads it.
    if (const std::string fault = FramingFault(request); !fault.empty()) {
        HttpResponse refused = Refused(400, "Bad request");
        refused.logLine = "refused " + Printable(request.target) + ": " + fault;
        return refused;
    }
    // The routes serve GET and HEAD, which carry no body: one would only keep the connection busy.
    const std::string_view length = request.Header("Content-Length");
    if ((!length.empty() && length != "0") || !request.Header("Transfer-Encoding").empty()) {
        return Refused(413, "Request bodies are not accepted");
    }
    const size_t hosts = request.HeaderCount("Host");
    if ((request.version == "HTTP/1.1" && hosts == 0) || hosts > 1) {
        return Refused(400, "Bad request: HTTP/1.1 needs exactly one Host header");
    }
    return std::nullopt;
}

} // namespace server
