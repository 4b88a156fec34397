// tollivar-server: serves the web page from one folder, answers the game's network clock and keeps the
// players' cloud saves (/api/v1/, docs/cloud-api.md) in SQLite or PostgreSQL.
// Prints the address to open as the first line on stdout once it listens.
#include "GameServer.h"
#include "HttpServer.h"
#include "ListenSocket.h"
#include "ServePath.h"
#include "StaticFiles.h"
#include "saves/OpenSaveStore.h"
#include "saves/SaveApi.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <sys/resource.h>

namespace {

void AddLimitOptions(CLI::App& app, server::ServerLimits& limits, double& headSeconds) {
    app.add_option("--max-connections", limits.maxConnections,
                   "Open connections in all; one more takes the slot of the oldest connection still waiting "
                   "for its request head (from the address holding the most), or is answered 503 at once "
                   "when every slot is busy answering")
        ->check(CLI::Range(1u, 100000u))
        ->capture_default_str();
    app.add_option("--max-per-address", limits.maxConnectionsPerAddress,
                   "Open connections from one client address; more are closed at once (behind a proxy, every "
                   "client is the proxy)")
        ->check(CLI::Range(1u, 100000u))
        ->capture_default_str();
    app.add_option("--head-timeout", headSeconds,
                   "Seconds a request head may take, from the connection opening or the previous answer")
        ->check(CLI::Range(0.1, 3600.0))
        ->capture_default_str();
    app.add_option("--threads", limits.threads, "Threads that serve the connections")
        ->check(CLI::Range(1u, 64u))
        ->capture_default_str();
}

void AddSaveOptions(CLI::App& app, std::string& database, saves::SaveApiSettings& settings) {
    app.add_option("--database", database,
                   "Where the cloud saves are kept: sqlite:PATH, or a PostgreSQL URI (postgresql://...) that "
                   "several server processes may share (default: sqlite: and tollivar-saves.sqlite beside "
                   "the --root folder)");
    app.add_option("--link-code-seconds", settings.linkCodeSeconds, "How long a link code stays valid")
        ->check(CLI::Range(1, 86400))
        ->capture_default_str();
    app.add_option("--trusted-proxy", settings.trustedProxies,
                   "The address of a proxy in front (repeatable): on its connections the client's address is "
                   "the last one of X-Forwarded-For");
    app.add_option("--slots-per-hour", settings.limits.slotsPerHour,
                   "Cloud save slots one address may create an hour")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--link-tries-per-minute", settings.limits.codeTriesPerMinute,
                   "Link codes one address may try a minute, right or wrong")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--wrong-tokens-per-minute", settings.limits.wrongTokensPerMinute,
                   "Wrong tokens one address may send a minute before its requests wait")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
}

// The save service on its database. A database named with --database that cannot be used stops the
// server (false); the default one only turns the cloud saves off (the page and the clock are served as
// before, the save API answers 503), so that a server whose folder beside the page is not writable
// keeps serving what it always did.
struct SaveService {
    std::unique_ptr<saves::SaveStorePool> stores;
    std::unique_ptr<saves::SaveApi> api;
};

bool OpenSaveService(std::string database, const std::filesystem::path& root,
                     const saves::SaveApiSettings& settings, unsigned threads, SaveService& service) {
    const bool named = !database.empty();
    if (!named) {
        database = saves::DefaultDatabase(root);
    }
    try {
        service.stores = std::make_unique<saves::SaveStorePool>(saves::StoreFactory(database), threads);
        service.api =
            std::make_unique<saves::SaveApi>(*service.stores, settings, std::chrono::system_clock::now);
        std::cerr << "tollivar-server: cloud saves in " << saves::DatabaseForLog(database) << "\n";
        return true;
    } catch (const std::invalid_argument& wrong) {
        std::cerr << "tollivar-server: " << wrong.what() << "\n";
        return false;
    } catch (const std::exception& error) {
        std::cerr << "tollivar-server: " << (named ? "cannot keep" : "cloud saves are off: cannot keep")
                  << " cloud saves in " << saves::DatabaseForLog(database) << ": " << error.what()
                  << (named ? "" : " (name a database with --database)") << "\n";
        return !named;
    }
}

// Every connection is a descriptor and may send a file: make room for the most the server holds (twice
// the cap while cut and refused connections close), a file each, and a few more.
void RaiseDescriptorLimit(unsigned connections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return;
    }
    const rlim_t wanted = static_cast<rlim_t>(connections) * 3 + 64;
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves the Tollivar web page and the game's network clock (GET " +
                 std::string(server::kTimePath) + ")."};
    std::string root = "build/web/apps/web/page";
    std::string host = "127.0.0.1";
    int port = 8080;
    server::ServerLimits limits;
    double headSeconds = std::chrono::duration<double>(limits.headTimeout).count();
    app.add_option("--root", root, "Folder of the web build; nothing outside it is served")
        ->capture_default_str();
    app.add_option("--host", host, "Address to listen on (0.0.0.0 for every interface)")
        ->capture_default_str();
    app.add_option("--port", port, "Port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    std::string database;
    saves::SaveApiSettings saveSettings;
    AddLimitOptions(app, limits, headSeconds);
    AddSaveOptions(app, database, saveSettings);
    CLI11_PARSE(app, argc, argv);
    limits.headTimeout = std::chrono::milliseconds(static_cast<long long>(headSeconds * 1000));

    std::filesystem::path canonicalRoot;
    try {
        canonicalRoot = server::CanonicalRoot(root);
    } catch (const std::exception& error) {
        std::cerr << "tollivar-server: cannot serve --root " << root << ": " << error.what() << "\n";
        return 1;
    }
    std::string error = server::CheckFilesCanBeOpened(canonicalRoot);
    if (!error.empty()) {
        std::cerr << "tollivar-server: " << error << "\n";
        return 1;
    }
    SaveService saveService;
    if (!OpenSaveService(database, canonicalRoot, saveSettings, limits.threads, saveService)) {
        return 1;
    }
    server::ListenSocket socket = server::Listen(host, port, error);
    if (!socket.fd) {
        std::cerr << "tollivar-server: " << error << "\n";
        return 1;
    }
    RaiseDescriptorLimit(limits.maxConnections);

    // Block the stop signals before the library starts its threads, so that only sigwait below sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const int boundPort = socket.port;
    server::HttpServer http(
        limits,
        [canonicalRoot, &saveService](const server::HttpRequest& request) {
            if (saves::SaveApi::Serves(request)) {
                return saveService.api ? saveService.api->Handle(request) : saves::SaveApi::Off();
            }
            return server::HandleRequest(request, canonicalRoot, std::chrono::system_clock::now);
        },
        saves::SaveApi::BodyRuleFor);
    if (!http.Start(std::move(socket), error)) {
        std::cerr << "tollivar-server: " << error << "\n";
        return 1;
    }
    std::cerr << "tollivar-server: serving " << canonicalRoot.string() << "\n";
    std::cout << server::AddressToOpen(host, boundPort) << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    http.Stop();
    return 0;
}
