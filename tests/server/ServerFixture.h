// The game's server in this process on a free loopback port, serving a TempTree with a fixed clock.
#pragma once

#include "GameServer.h"
#include "HttpServer.h"
#include "ServePath.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace servertest {

// The routes on a free loopback port, in this process, with a fixed clock.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { StartServer({}); }

    void StartServer(server::ServerLimits limits) {
        using namespace std::chrono;
        http.reset();
        const std::filesystem::path root = server::CanonicalRoot(tree.root);
        http = std::make_unique<server::HttpServer>(limits, [root](const server::HttpRequest& request) {
            return server::HandleRequest(
                request, root, [] { return sys_time<seconds>{sys_days{2025y / June / 4} + 7h + 8min + 9s}; });
        });
        std::string error;
        server::ListenSocket socket = server::Listen("127.0.0.1", 0, error);
        ASSERT_TRUE(socket.fd) << error;
        ASSERT_TRUE(http->Start(std::move(socket), error)) << error;
        port = http->Port();
    }

    servertest::TempTree tree;
    std::unique_ptr<server::HttpServer> http;
    int port = 0;
};

} // namespace servertest
