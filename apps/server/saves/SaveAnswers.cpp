#include "saves/SaveAnswers.h"

#include "StaticFiles.h"

#include <algorithm>
#include <charconv>
#include <ctime>

namespace saves {
namespace {

constexpr size_t kMaxLabelLength = 40;

std::optional<int64_t> Digits(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits || (text.size() > 1 && text.front() == '0')) {
        return std::nullopt;
    }
    int64_t value = 0;
    const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (fault != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string Rfc3339(Millis at) {
    const std::time_t seconds = static_cast<std::time_t>(at / 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string_view BearerToken(const server::HttpRequest& request) {
    const std::string_view value = request.Header("Authorization");
    constexpr std::string_view kScheme = "bearer ";
    if (value.size() <= kScheme.size() || !server::SameHeaderName(value.substr(0, kScheme.size()), kScheme)) {
        return {};
    }
    return value.substr(kScheme.size());
}

std::optional<int64_t> ParseGeneration(std::string_view tag) {
    if (tag.size() >= 2 && tag.front() == '"' && tag.back() == '"') {
        tag = tag.substr(1, tag.size() - 2);
    }
    return Digits(tag, 18);
}

std::optional<int64_t> ParseGenerationNumber(std::string_view text) {
    return Digits(text, 9);
}

std::optional<std::string> DeviceLabel(const server::HttpRequest& request) {
    if (request.HeaderCount("X-Device-Label") == 0) {
        return kUnnamedDevice;
    }
    const std::string_view label = request.Header("X-Device-Label");
    const bool printable =
        std::all_of(label.begin(), label.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (label.empty() || label.size() > kMaxLabelLength || !printable) {
        return std::nullopt;
    }
    return std::string(label);
}

server::HttpResponse JsonAnswer(int status, const nlohmann::json& body) {
    server::HttpResponse response;
    response.status = status;
    response.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    response.SetHeader("Content-Type", "application/json");
    response.SetHeader("Cache-Control", "no-store");
    return response;
}

server::HttpResponse Refusal(int status, std::string_view why, std::string logLine) {
    server::HttpResponse response = server::RefusalResponse(status, why, true);
    response.logLine = std::move(logLine);
    return response;
}

void DescribeGeneration(server::HttpResponse& response, int64_t generation, const GenerationEntry* entry) {
    // Built in steps: GCC 12 warns falsely (-Wrestrict) about a literal + std::to_string at -O2.
    std::string tag(1, '"');
    tag += std::to_string(generation);
    tag += '"';
    response.SetHeader("ETag", std::move(tag));
    if (entry == nullptr) {
        return;
    }
    response.SetHeader("X-Uploaded-At", Rfc3339(entry->uploadedAt));
    response.SetHeader("Last-Modified", server::HttpDate(entry->uploadedAt / 1000));
    response.SetHeader("X-Device-Label", entry->device);
}

} // namespace saves
