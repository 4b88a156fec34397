#include "HttpMessage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unistd.h>

namespace server {

bool SameHeaderName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // A plain char above 0x7f may be negative, and tolower is undefined for negative
               // values other than EOF, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameHeaderName(key, name)) {
            return value;
        }
    }
    return {};
}

size_t HttpRequest::HeaderCount(std::string_view name) const {
    return static_cast<size_t>(std::count_if(headers.begin(), headers.end(), [name](const auto& header) {
        return SameHeaderName(header.first, name);
    }));
}

std::string_view HttpRequest::RawPath() const {
    // The view matters: substr on the std::string itself would make a temporary and leave the
    // result dangling. Only the first question mark splits, so /a?b?c gives /a here and b?c from
    // Query.
    const std::string_view whole = target;
    return whole.substr(0, whole.find('?'));
}

std::string_view HttpRequest::Query() const {
    const std::string_view whole = target;
    const size_t mark = whole.find('?');
    return mark == std::string_view::npos ? std::string_view{} : whole.substr(mark + 1);
}

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this check a self-move would close the descriptor and then go on holding its number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void HttpResponse::SetHeader(std::string name, std::string value) {
    for (auto& [key, existing] : headers) {
        if (SameHeaderName(key, name)) {
            existing = std::move(value);
            return;
        }
    }
    headers.emplace_back(std::move(name), std::move(value));
}

std::string_view HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (SameHeaderName(key, name)) {
            return value;
        }
    }
    return {};
}

std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

HttpResponse ErrorResponse(int status, std::string_view text) {
    HttpResponse response;
    response.status = status;
    response.body = std::string(text) + "\n";
    response.SetHeader("Content-Type", "text/plain; charset=utf-8");
    response.SetHeader("Cache-Control", "no-store");
    return response;
}

HttpResponse RefusalResponse(int status, std::string_view text, bool json) {
    if (!json) {
        return ErrorResponse(status, text);
    }
    HttpResponse response;
    response.status = status;
    // Reasons may quote what a client sent: bytes that are not UTF-8 become U+FFFD rather than an error.
    response.body =
        nlohmann::json{{"error", text}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    response.SetHeader("Content-Type", "application/json");
    response.SetHeader("Cache-Control", "no-store");
    return response;
}

} // namespace server
