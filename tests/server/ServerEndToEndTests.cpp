/*
 * Talks to the server over real sockets, first as an object inside the test process and then as
 * the built executable. The fixture gives each of its tests a new folder tree, a new server and a
 * fixed clock; Get and SendRaw return a RawResponse whose status, headers, body and raw text are
 * compared. The program tests make their own tree and judge the child by its output and exit
 * status, so they have to stop and reap what they start.
 */
#include "ChildProcess.h"
#include "GameServer.h"
#include "ListenSocket.h"
#include "RawHttp.h"
#include "ServerFixture.h"
#include "TempTree.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <regex>
#include <sys/wait.h>
#include <thread>

namespace {
using namespace std::chrono;
using namespace std::string_literals;
using servertest::Get;
using servertest::RawResponse;
using servertest::SendRaw;
using servertest::ServerTest;

TEST_F(ServerTest, ServesTheWebPageFilesWithTheirTypes) {
    struct Case {
        const char* target;
        const char* type;
        std::string body;
    };
    // body is a std::string because the wasm row contains NUL bytes: with the s suffix all eight
    // are compared. "?v=3" takes no part in finding the file, and "/%73ub" decodes to "/sub".
    const Case cases[] = {
        {"/", "text/html; charset=utf-8", "<!doctype html><title>Tollivar</title>"},
        {"/index.html?v=3", "text/html; charset=utf-8", "<!doctype html><title>Tollivar</title>"},
        {"/game.js", "text/javascript; charset=utf-8", "console.log('throw');"},
        {"/game.wasm", "application/wasm", "\0asm\x01\0\0\0"s},
        {"/style.css", "text/css; charset=utf-8", "body{margin:0}"},
        {"/icon.png", "image/png", "\x89PNG\r\n\x1a\n"},
        {"/notes.txt", "text/plain; charset=utf-8", "notes"},
        {"/sub/data.json", "application/json", "{\"level\":1}"},
        {"/sub/", "text/html; charset=utf-8", "<p>sub</p>"},
        {"/%73ub/data.json", "application/json", "{\"level\":1}"},
    };
    for (const Case& c : cases) {
        const RawResponse response = Get(port, c.target);
        EXPECT_EQ(response.status, 200) << c.target;
        EXPECT_EQ(response.Header("content-type"), c.type) << c.target;
        EXPECT_EQ(response.body, c.body) << c.target;
    }
}

TEST_F(ServerTest, RefusesEveryPathOutOfTheFolder) {
    const std::string secret = tree.secret.string();
    struct Case {
        std::string target;
        int status;
    };
    // 400 means the text of the target was refused, 403 that a symlink leads out of the root, 404
    // that nothing has that name. substr(1) drops the leading slash so that exactly two are sent:
    // /tmp/x/secret.txt becomes //tmp/x/secret.txt.
    const Case cases[] = {
        {"/../secret.txt", 400},
        {"/sub/../../secret.txt", 400},
        {"/%2e%2e%2fsecret.txt", 400},
        {"/%2E%2E/secret.txt", 400},
        {"/sub/%2e%2e/%2e%2e/secret.txt", 400},
        {"/%252e%252e%252fsecret.txt", 400},
        {"/%25252e%25252e/secret.txt", 400},
        {"/%u002e%u002e/secret.txt", 400},
        {"/..\\secret.txt", 400},
        {"/..%5csecret.txt", 400},
        {"/index.html%00.png", 400},
        {"/%00", 400},
        {"//" + secret.substr(1), 400},
        {secret, 404}, // an absolute path only names something below the root
        {"secret.txt", 400},
        {"http://127.0.0.1/../secret.txt", 400},
        {"/.hidden", 400},
        {"/leak.txt", 403},
        {"/leak-absolute.txt", 403},
        {"/leakdir/secret.txt", 403},
        {"/leakdir/root/../secret.txt", 400},
        {"/linkedindex/", 403},
    };
    for (const Case& c : cases) {
        const RawResponse response = Get(port, c.target);
        EXPECT_EQ(response.status, c.status) << c.target << "\n" << response.raw;
        // Searches the whole raw response, so the secret may not turn up in a header or an error
        // text either.
        EXPECT_EQ(response.raw.find(servertest::kSecret), std::string::npos) << c.target;
    }
}

TEST_F(ServerTest, TimeEndpointAnswersDateSlashTimeUncached) {
    const RawResponse response = Get(port, server::kTimePath);
    EXPECT_EQ(response.status, 200);
    EXPECT_TRUE(std::regex_match(response.body, std::regex(R"(\d{2}-\d{2}-\d{4}/\d{2}:\d{2}:\d{2})")))
        << response.body;
    // The fixture's clock stands at 4 June 2025, 07:08:09, so this pins the month before the day,
    // which the pattern above cannot tell apart.
    EXPECT_EQ(response.body, "06-04-2025/07:08:09");
    EXPECT_EQ(response.Header("cache-control"), "no-store");
    EXPECT_EQ(response.Header("content-type"), "text/plain; charset=utf-8");
}

TEST_F(ServerTest, AnswersHeadWithoutBodyAndRefusesOtherMethods) {
    const RawResponse head = SendRaw(port, "HEAD /game.js HTTP/1.1");
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(head.Header("content-type"), "text/javascript; charset=utf-8");
    EXPECT_TRUE(head.body.empty());

    for (const char* method : {"POST", "PUT", "DELETE"}) {
        // The s suffix makes the right operand a std::string; two char pointers could not be
        // added.
        const RawResponse response = SendRaw(port, method + " /index.html HTTP/1.1"s);
        EXPECT_EQ(response.status, 405) << method;
        EXPECT_EQ(response.Header("allow"), "GET, HEAD") << method;
    }
}

// The wildcard addresses mean "listen everywhere" and are no destination, so each becomes the
// loopback address of its own family. IPv6 addresses get brackets, which keep their colons apart
// from the one before the port.
TEST(AddressToOpen, IsWhatABrowserOnThisMachineOpens) {
    EXPECT_EQ(server::AddressToOpen("127.0.0.1", 8080), "http://127.0.0.1:8080/");
    EXPECT_EQ(server::AddressToOpen("0.0.0.0", 9000), "http://127.0.0.1:9000/");
    EXPECT_EQ(server::AddressToOpen("::", 81), "http://[::1]:81/");
    EXPECT_EQ(server::AddressToOpen("::1", 81), "http://[::1]:81/");
    EXPECT_EQ(server::AddressToOpen("192.168.1.20", 8080), "http://192.168.1.20:8080/");
}

// The real executable, as scripts start it: port 0, the address read from its first line, SIGTERM to stop.
TEST(ServerProgram, PrintsItsAddressServesAndStopsOnSigterm) {
    servertest::TempTree tree;
    const servertest::ChildProcess server =
        servertest::StartAndReadFirstLine({TOLLIVAR_SERVER_EXE, "--root", tree.root.string(), "--port", "0"});
    // Has to stop the test before kill is reached: a pid of 0 would signal the test's own process
    // group and -1 every process it may signal.
    ASSERT_GT(server.pid, 0);
    const std::string& line = server.firstLine;
    const pid_t child = server.pid;

    std::smatch match;
    // The outcome is only stored here. An ASSERT at this point would return with the child still
    // running. match refers into line, so line must outlive it.
    const bool printed = std::regex_match(line, match, std::regex(R"(http://127\.0\.0\.1:(\d+)/)"));
    if (printed) {
        const int port = std::stoi(match[1]);
        EXPECT_GT(port, 0);
        const RawResponse time = Get(port, "/time");
        EXPECT_EQ(time.status, 200);
        EXPECT_TRUE(std::regex_match(time.body, std::regex(R"(\d{2}-\d{2}-\d{4}/\d{2}:\d{2}:\d{2})")))
            << time.body;
        EXPECT_EQ(Get(port, "/../secret.txt").status, 400);
    }
    kill(child, SIGTERM);
    int status = 0;
    // Reaps the child before the remaining assertions, so none of them can leave it behind.
    waitpid(child, &status, 0);
    ASSERT_TRUE(printed) << "first line: '" << line << "'";
    // SIGTERM's default action ends a process by signal, which makes WIFEXITED false. Passing
    // therefore needs a server that handles the signal and returns 0 itself.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST(ServerProgram, RefusesAPortAlreadyInUse) {
    servertest::TempTree tree;
    std::string error;
    // Port 0 lets the system pick a free port, reported in taken.port. taken stays in scope to the
    // end, so the port is still held while the program tries it.
    server::ListenSocket taken = server::Listen("127.0.0.1", 0, error);
    ASSERT_TRUE(taken.fd) << error;
    const std::string log = (tree.base / "log.txt").string();
    // stdout is dropped and stderr goes to a log beside the served folder, which disappears with
    // the tree.
    const std::string command = std::string(TOLLIVAR_SERVER_EXE) + " --root " + tree.root.string() +
                                " --port " + std::to_string(taken.port) + " >/dev/null 2>" + log;
    // On POSIX std::system returns a wait status, not the exit code, hence the macros below.
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::ifstream in(log);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string message((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(message.find("127.0.0.1:" + std::to_string(taken.port) + ": the port is already in use"),
              std::string::npos)
        << message;
}

TEST(ServerProgram, RefusesAMissingRoot) {
    servertest::TempTree tree;
    // Port 0 rules out a port conflict as the cause of exit code 1.
    const std::string command = std::string(TOLLIVAR_SERVER_EXE) + " --root " +
                                (tree.base / "missing").string() + " --port 0 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

} // namespace
