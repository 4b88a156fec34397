// tollivar-server: serves the web page from one folder and answers the game's network clock.
// Prints the address to open as the first line on stdout once it listens.
#include "GameServer.h"
#include "HttpServer.h"
#include "ListenSocket.h"
#include "ServePath.h"
#include "StaticFiles.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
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
    AddLimitOptions(app, limits, headSeconds);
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
    server::HttpServer http(limits, [canonicalRoot](const server::HttpRequest& request) {
        return server::HandleRequest(request, canonicalRoot, std::chrono::system_clock::now);
    });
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
