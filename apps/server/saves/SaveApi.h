// The cloud save service under /api/v1/ (docs/cloud-api.md): slots that hold a game's export string,
// each write a new generation, the last ones kept; device tokens and one-time link codes; limits per
// client address. Answers are built from the request alone and the store, so that every server process
// on one database answers alike.
#pragma once

#include "HttpMessage.h"
#include "saves/AttemptLimits.h"
#include "saves/ClientAddress.h"
#include "saves/SaveStorePool.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace saves {

// The export string is a few kilobytes; this leaves room for a long game's without inviting floods.
inline constexpr size_t kMaxSaveBytes = 64 * 1024;
inline constexpr size_t kMaxLinkBodyBytes = 1024;

struct SaveApiSettings {
    int linkCodeSeconds = 600;
    LimitSettings limits;
    std::vector<std::string> trustedProxies;
};

class SaveApi {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    SaveApi(SaveStorePool& stores, const SaveApiSettings& settings, Clock clock);

    // Whether the request is the service's (its path is under /api/).
    static bool Serves(const server::HttpRequest& request);
    // The bodies the service takes: a save on PUT, a code on POST /api/v1/link.
    static server::BodyRule BodyRuleFor(const server::HttpRequest& request);

    server::HttpResponse Handle(const server::HttpRequest& request);
    // The answer of a server whose cloud saves are off (its database could not be opened).
    static server::HttpResponse Off();

private:
    struct Call;

    server::HttpResponse Route(Call& call);
    server::HttpResponse RouteSlot(Call& call, const std::vector<std::string_view>& parts);
    // The refusal when the call's token does not open the slot; nothing when it does.
    std::optional<server::HttpResponse> Authorize(Call& call);

    server::HttpResponse CreateSlot(Call& call);
    server::HttpResponse ReadSave(Call& call);
    server::HttpResponse WriteSave(Call& call);
    server::HttpResponse DeleteSlot(Call& call);
    server::HttpResponse ListGenerations(Call& call);
    server::HttpResponse ReadGeneration(Call& call, std::string_view number);
    server::HttpResponse MakeLinkCode(Call& call);
    server::HttpResponse TakeLinkCode(Call& call);

    SaveStorePool& stores_;
    SaveApiSettings settings_;
    AttemptLimits limits_;
    ClientAddress addresses_;
    Clock clock_;
};

} // namespace saves
