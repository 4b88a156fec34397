// tollivar-server: serves the web page from one folder and answers the game's network clock.
// Prints the address to open as the first line on stdout once it listens.
#include "GameServer.h"
#include "ServePath.h"

#include <CLI/CLI.hpp>
#include <httplib.h>

#include <csignal>
#include <iostream>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {

// Ctrl-C and SIGTERM stop the server cleanly; a thread waits for them so that no handler runs in signal
// context.
std::thread StopOnSignal(httplib::Server& http, const sigset_t& signals) {
    return std::thread([&http, signals] {
        int received = 0;
        sigwait(&signals, &received);
        http.stop();
    });
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves the Tollivar web page and the game's network clock (GET " +
                 std::string(server::kTimePath) + ")."};
    std::string root = "build/web/apps/web/page";
    std::string host = "127.0.0.1";
    int port = 8080;
    app.add_option("--root", root, "Folder of the web build; nothing outside it is served")
        ->capture_default_str();
    app.add_option("--host", host, "Address to listen on (0.0.0.0 for every interface)")
        ->capture_default_str();
    app.add_option("--port", port, "Port to listen on; 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    std::filesystem::path canonicalRoot;
    try {
        canonicalRoot = server::CanonicalRoot(root);
    } catch (const std::exception& error) {
        std::cerr << "tollivar-server: cannot serve --root " << root << ": " << error.what() << "\n";
        return 1;
    }

    // Block the stop signals before the library starts its worker threads, so only our waiter sees them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    httplib::Server http;
    server::InstallRoutes(http, canonicalRoot);
    const int boundPort =
        port == 0 ? http.bind_to_any_port(host) : (http.bind_to_port(host, port) ? port : -1);
    if (boundPort <= 0) {
        std::cerr << "tollivar-server: cannot listen on " << host << ":" << port << "\n";
        return 1;
    }

    std::thread waiter = StopOnSignal(http, signals);
    std::cerr << "tollivar-server: serving " << canonicalRoot.string() << "\n";
    std::cout << server::AddressToOpen(host, boundPort) << std::endl;
    const bool listened = http.listen_after_bind();
    if (!listened) {
        std::cerr << "tollivar-server: the listening socket failed\n";
        kill(getpid(), SIGTERM); // wakes the waiter
    }
    waiter.join();
    return listened ? 0 : 1;
}
