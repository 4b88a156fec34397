#include "saves/SaveApi.h"

#include "save/ImportCheck.h"
#include "saves/SaveAnswers.h"
#include "saves/Secrets.h"

namespace saves {

using server::HttpRequest;
using server::HttpResponse;

namespace {

constexpr std::string_view kApiPrefix = "/api/";
constexpr std::string_view kVersionPrefix = "/api/v1/";

// The path's parts after /api/v1/, from the path as received: nothing is percent-decoded, so an id that
// is not plain base64url stays a malformed id.
std::vector<std::string_view> PathParts(std::string_view path) {
    std::vector<std::string_view> parts;
    path.remove_prefix(kVersionPrefix.size());
    while (true) {
        const size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return parts;
        }
        path.remove_prefix(slash + 1);
    }
}

HttpResponse NotAllowed(std::string_view allowed) {
    HttpResponse refused = Refusal(405, "method not allowed here");
    refused.SetHeader("Allow", std::string(allowed));
    return refused;
}

HttpResponse TooMany(int64_t retryAfter, std::string_view what, const std::string& address) {
    HttpResponse refused =
        Refusal(429, "too many " + std::string(what) + " from this address; try again later",
                "save API: too many " + std::string(what) + " from " + address);
    refused.SetHeader("Retry-After", std::to_string(retryAfter));
    return refused;
}

HttpResponse Unauthorized(std::string_view why, std::string logLine = {}) {
    HttpResponse refused = Refusal(401, why, std::move(logLine));
    refused.SetHeader("WWW-Authenticate", "Bearer");
    return refused;
}

HttpResponse NoSuchSlot() {
    return Refusal(404, "no such slot");
}

bool IsRead(const HttpRequest& request) {
    return request.method == "GET" || request.method == "HEAD";
}

} // namespace

struct SaveApi::Call {
    const HttpRequest& request;
    SaveStorePool::Lease store;
    std::string address;
    Millis now = 0;
    std::string id;     // the slot named in the path
    DeviceEntry device; // the device whose token opened it
};

SaveApi::SaveApi(SaveStorePool& stores, const SaveApiSettings& settings, Clock clock)
    : stores_(stores), settings_(settings), limits_(settings.limits), addresses_(settings.trustedProxies),
      clock_(std::move(clock)) {}

bool SaveApi::Serves(const HttpRequest& request) {
    return request.RawPath().substr(0, kApiPrefix.size()) == kApiPrefix;
}

server::BodyRule SaveApi::BodyRuleFor(const HttpRequest& request) {
    if (!Serves(request)) {
        return {};
    }
    if (request.method == "PUT") {
        return {kMaxSaveBytes, true};
    }
    if (request.method == "POST" && request.RawPath() == "/api/v1/link") {
        return {kMaxLinkBodyBytes, true};
    }
    return {0, true};
}

HttpResponse SaveApi::Handle(const HttpRequest& request) {
    try {
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(clock_().time_since_epoch());
        Call call{request, stores_.Acquire(), addresses_.KeyOf(request), now.count(), {}, {}};
        HttpResponse response = Route(call);
        if (response.Header("Cache-Control").empty()) {
            response.SetHeader("Cache-Control", "no-store");
        }
        return response;
    } catch (const StoreError& error) {
        HttpResponse refused = Refusal(503, "the save store is not available; try again",
                                       "save API: " + std::string(error.what()));
        refused.SetHeader("Retry-After", "5");
        return refused;
    }
}

HttpResponse SaveApi::Off() {
    HttpResponse off = Refusal(503, "cloud saves are off on this server");
    off.SetHeader("Retry-After", "3600");
    return off;
}

HttpResponse SaveApi::Route(Call& call) {
    const std::string_view path = call.request.RawPath();
    if (path.substr(0, kVersionPrefix.size()) != kVersionPrefix) {
        return Refusal(404, "no such route");
    }
    const std::vector<std::string_view> parts = PathParts(path);
    if (parts.size() == 1 && parts[0] == "saves") {
        return call.request.method == "POST" ? CreateSlot(call) : NotAllowed("POST");
    }
    if (parts.size() == 1 && parts[0] == "link") {
        return call.request.method == "POST" ? TakeLinkCode(call) : NotAllowed("POST");
    }
    if (parts.size() >= 2 && parts.size() <= 4 && parts[0] == "saves") {
        return RouteSlot(call, parts);
    }
    return Refusal(404, "no such route");
}

HttpResponse SaveApi::RouteSlot(Call& call, const std::vector<std::string_view>& parts) {
    if (!IsSlotId(parts[1])) {
        return NoSuchSlot(); // before anything reads the database
    }
    call.id = std::string(parts[1]);
    const std::string& method = call.request.method;
    const bool known = parts.size() == 2 ||
                       (parts.size() == 3 && (parts[2] == "link" || parts[2] == "generations")) ||
                       (parts.size() == 4 && parts[2] == "generations");
    if (!known) {
        return Refusal(404, "no such route");
    }
    if (parts.size() == 2 && !IsRead(call.request) && method != "PUT" && method != "DELETE") {
        return NotAllowed("GET, HEAD, PUT, DELETE");
    }
    if (parts.size() == 3 && parts[2] == "link" && method != "POST") {
        return NotAllowed("POST");
    }
    if (parts.size() >= 3 && parts[2] == "generations" && !IsRead(call.request)) {
        return NotAllowed("GET, HEAD");
    }
    if (std::optional<HttpResponse> refused = Authorize(call)) {
        return std::move(*refused);
    }
    if (parts.size() == 4) {
        return ReadGeneration(call, parts[3]);
    }
    if (parts.size() == 3) {
        return parts[2] == "link" ? MakeLinkCode(call) : ListGenerations(call);
    }
    if (IsRead(call.request)) {
        return ReadSave(call);
    }
    return method == "PUT" ? WriteSave(call) : DeleteSlot(call);
}

std::optional<HttpResponse> SaveApi::Authorize(Call& call) {
    const std::string_view token = BearerToken(call.request);
    if (token.empty()) {
        return Unauthorized("this needs the slot's token (Authorization: Bearer TOKEN)");
    }
    if (const int64_t wait = limits_.RetryAfter(*call.store, call.address, Attempt::WrongToken, call.now)) {
        return TooMany(wait, "wrong tokens", call.address);
    }
    const std::vector<DeviceEntry> devices = call.store->Devices(call.id);
    if (devices.empty()) {
        return NoSuchSlot();
    }
    // Every device's hash is compared, in constant time, whatever matched before.
    const std::string hash = SecretHash(token);
    const DeviceEntry* match = nullptr;
    for (const DeviceEntry& device : devices) {
        if (SameHash(hash, device.tokenHash) && match == nullptr) {
            match = &device;
        }
    }
    if (match == nullptr) {
        limits_.Count(*call.store, call.address, Attempt::WrongToken, call.now);
        return Unauthorized("the token does not open this slot",
                            "save API: wrong token from " + call.address);
    }
    call.device = *match;
    return std::nullopt;
}

HttpResponse SaveApi::CreateSlot(Call& call) {
    const std::optional<std::string> label = DeviceLabel(call.request);
    if (!label) {
        return Refusal(400, "X-Device-Label must be 1 to 40 printable ASCII characters");
    }
    if (const int64_t wait = limits_.Take(*call.store, call.address, Attempt::SlotCreated, call.now)) {
        return TooMany(wait, "slots created", call.address);
    }
    const std::string id = NewSlotId();
    const std::string token = NewToken();
    call.store->CreateSlot(id, {SecretHash(token), *label}, call.now);
    HttpResponse created = JsonAnswer(201, {{"id", id}, {"token", token}});
    DescribeGeneration(created, 0, nullptr);
    created.SetHeader("Location", std::string(kVersionPrefix) + "saves/" + id);
    return created;
}

HttpResponse SaveApi::ReadSave(Call& call) {
    // A HEAD answer keeps its body: the HTTP layer announces its length and leaves it out.
    const std::optional<SlotState> state = call.store->ReadSlot(call.id, true);
    if (!state) {
        return NoSuchSlot();
    }
    HttpResponse response;
    DescribeGeneration(response, state->generation, state->newest ? &*state->newest : nullptr);
    if (!state->newest) {
        response.status = 204;
        return response;
    }
    const std::optional<int64_t> seen = ParseGeneration(call.request.Header("If-None-Match"));
    if (seen && *seen == state->generation) {
        response.status = 304;
        return response;
    }
    response.SetHeader("Content-Type", "text/plain; charset=utf-8");
    response.body = state->newest->body;
    return response;
}

HttpResponse SaveApi::WriteSave(Call& call) {
    if (call.request.HeaderCount("If-Match") == 0) {
        return Refusal(428, "a write needs If-Match with the generation it builds on (\"0\" for a new slot)");
    }
    const std::optional<int64_t> base = ParseGeneration(call.request.Header("If-Match"));
    if (!base || call.request.HeaderCount("If-Match") > 1) {
        return Refusal(400, "If-Match must name one generation, as \"7\"");
    }
    const save::CheckedImport checked = save::CheckImportText(call.request.body);
    if (!checked.error.empty()) {
        // The reason may quote the save (a key, a line): it goes to the client, never to the log.
        return Refusal(400, "not a save this game can load: " + checked.error,
                       "save API: refused a body that is not a save from " + call.address);
    }
    const WriteResult result =
        call.store->Write(call.id, *base, call.request.body, call.device.label, call.now);
    if (result.outcome == WriteResult::Outcome::NoSlot) {
        return NoSuchSlot();
    }
    if (result.outcome == WriteResult::Outcome::Conflict) {
        const std::optional<SlotState> state = call.store->ReadSlot(call.id, false);
        HttpResponse refused = JsonAnswer(412, {{"error", "another device wrote generation " +
                                                              std::to_string(result.generation) + " first"},
                                                {"generation", result.generation}});
        DescribeGeneration(refused, result.generation, state && state->newest ? &*state->newest : nullptr);
        return refused;
    }
    HttpResponse written =
        JsonAnswer(200, {{"generation", result.generation}, {"uploadedAt", Rfc3339(call.now)}});
    const GenerationEntry entry{
        result.generation, call.now, static_cast<int64_t>(call.request.body.size()), call.device.label, {}};
    DescribeGeneration(written, result.generation, &entry);
    return written;
}

HttpResponse SaveApi::DeleteSlot(Call& call) {
    if (!call.store->DeleteSlot(call.id)) {
        return NoSuchSlot();
    }
    HttpResponse erased;
    erased.status = 204;
    return erased;
}

HttpResponse SaveApi::ListGenerations(Call& call) {
    const std::vector<GenerationEntry> kept = call.store->ListGenerations(call.id);
    nlohmann::json list = nlohmann::json::array();
    for (const GenerationEntry& entry : kept) {
        list.push_back({{"generation", entry.generation},
                        {"uploadedAt", Rfc3339(entry.uploadedAt)},
                        {"size", entry.size},
                        {"device", entry.device}});
    }
    HttpResponse response = JsonAnswer(200, {{"generations", list}});
    // The newest generation is always kept: it is the slot's current one.
    DescribeGeneration(response, kept.empty() ? 0 : kept.front().generation, nullptr);
    return response;
}

HttpResponse SaveApi::ReadGeneration(Call& call, std::string_view number) {
    const std::optional<int64_t> generation = ParseGenerationNumber(number);
    const std::optional<GenerationEntry> entry =
        generation ? call.store->ReadGeneration(call.id, *generation) : std::nullopt;
    if (!entry) {
        return Refusal(404, "that generation is not kept");
    }
    HttpResponse response;
    DescribeGeneration(response, entry->generation, &*entry);
    response.SetHeader("Content-Type", "text/plain; charset=utf-8");
    response.body = entry->body;
    return response;
}

HttpResponse SaveApi::MakeLinkCode(Call& call) {
    const std::string code = NewLinkCode();
    const Millis expires = call.now + Millis{settings_.linkCodeSeconds} * 1000;
    call.store->PutLinkCode(call.id, SecretHash(code), expires, call.now);
    return JsonAnswer(
        201, {{"code", code}, {"expires", Rfc3339(expires)}, {"expiresIn", settings_.linkCodeSeconds}});
}

HttpResponse SaveApi::TakeLinkCode(Call& call) {
    const std::optional<std::string> label = DeviceLabel(call.request);
    if (!label) {
        return Refusal(400, "X-Device-Label must be 1 to 40 printable ASCII characters");
    }
    const nlohmann::json body = nlohmann::json::parse(call.request.body, nullptr, false);
    if (!body.is_object() || !body.contains("code") || !body["code"].is_string()) {
        return Refusal(400, "the body must be {\"code\": \"...\"}");
    }
    if (const int64_t wait = limits_.Take(*call.store, call.address, Attempt::CodeTried, call.now)) {
        return TooMany(wait, "link codes tried", call.address);
    }
    const std::optional<std::string> code = NormalizeLinkCode(body["code"].get<std::string>());
    const std::optional<std::string> id =
        code ? call.store->TakeLinkCode(SecretHash(*code), call.now) : std::nullopt;
    if (!id) {
        return Refusal(404, "no such link code (wrong, used or expired)",
                       "save API: wrong link code from " + call.address);
    }
    const std::string token = NewToken();
    call.store->AddDevice(*id, {SecretHash(token), *label}, call.now);
    const std::optional<SlotState> state = call.store->ReadSlot(*id, false);
    HttpResponse linked = JsonAnswer(201, {{"id", *id}, {"token", token}});
    DescribeGeneration(linked, state ? state->generation : 0,
                       state && state->newest ? &*state->newest : nullptr);
    return linked;
}

} // namespace saves
