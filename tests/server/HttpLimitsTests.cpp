// What keeps one client from holding the server: HTTP/1.1 rules, caps on request heads, deadlines that
// trickling bytes cannot stretch, and connections per address.
#include "ConnectionWatch.h"
#include "RawHttp.h"
#include "ServerFixture.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <thread>

namespace {
using namespace std::chrono_literals;
using servertest::RawResponse;
using servertest::SendRaw;
using servertest::SendWhole;
using servertest::ServerTest;

TEST_F(ServerTest, RefusesRequestHeadsHttpDoesNotAllow) {
    struct Case {
        const char* request;
        int status;
    };
    const Case cases[] = {
        {"GET /notes.txt HTTP/1.1\r\n\r\n", 400},                                    // no Host
        {"GET /notes.txt HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},              // two
        {"GET /notes.txt HTTP/1.0\r\n\r\n", 200},                                    // HTTP/1.0 needs none
        {"GET /notes.txt HTTP/1.1\r\nHost: a\r\nContent-Length: 3\r\n\r\nabc", 413}, // GET with a body
        {"GET /notes.txt HTTP/1.1\r\nHost: a\r\nContent-Length: 0\r\nConnection: close\r\n\r\n", 200},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendWhole(port, c.request).status, c.status) << c.request;
    }
}

// Heads a proxy in front could frame another way than this server, or whose pieces a NUL would cut short,
// are refused, and the connection with them: what follows them on it can no longer be trusted.
TEST_F(ServerTest, RefusesHeadsFramedMoreThanOneWay) {
    using namespace std::string_literals;
    struct Case {
        std::string request;
        int status;
    };
    const std::string end = "Host: a\r\n\r\n";
    const Case cases[] = {
        {"GET /index.html\0../../secret.txt HTTP/1.1\r\n"s + end, 400},
        {"GET /index.html\0 HTTP/1.1\r\n"s + end, 400},
        {"GET /index.html\t HTTP/1.1\r\n"s + end, 400},
        {"GET /index.html\x7f HTTP/1.1\r\n"s + end, 400},
        {"GET /a b HTTP/1.1\r\n"s + end, 400},
        {"GET /index.html  HTTP/1.1\r\n"s + end, 400},
        {"GET / HTTP/1.1\r\nX-Note: a\0b\r\n"s + end, 400},
        {"GET / HTTP/1.1\r\nHost: a\r\nX-Note: a\0b\r\n\r\n"s, 400},
        {"GET / HTTP/1.1\r\nX-Note: a\x01b\r\n"s + end, 400},
        {"GET / HTTP/1.1\r\nX-Note : a\r\n"s + end, 400},
        {"GET / HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 5\r\n"s + end + "GET / HTTP/1.1\r\n\r\n",
         400},
        // Tabs and spaces inside a value, the same Content-Length twice and a query with escapes are fine.
        {"GET / HTTP/1.1\r\nX-Note: a\tb c\r\nConnection: close\r\n"s + end, 200},
        {"GET / HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 0\r\nConnection: close\r\n"s + end, 200},
        {"GET /?q=%20a%00 HTTP/1.1\r\nConnection: close\r\n"s + end, 200},
    };
    for (const Case& c : cases) {
        const RawResponse response = SendWhole(port, c.request); // read until the server closes
        EXPECT_EQ(response.status, c.status) << servertest::Printable(c.request);
        EXPECT_EQ(response.raw.find("HTTP/1.1", 8), std::string::npos) << "one answer only";
    }
}

TEST_F(ServerTest, CapsTheNumberAndSizeOfHeaders) {
    server::ServerLimits limits;
    limits.maxHeaders = 10;
    limits.maxHeadBytes = 2048;
    StartServer(limits);
    auto headers = [](int count, size_t valueLength) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += "X-Test-" + std::to_string(i) + ": " + std::string(valueLength, 'v') + "\r\n";
        }
        return text;
    };
    // Host and Connection count too.
    EXPECT_EQ(SendRaw(port, "GET /notes.txt HTTP/1.1", headers(8, 4)).status, 200);
    EXPECT_EQ(SendRaw(port, "GET /notes.txt HTTP/1.1", headers(9, 4)).status, 431);
    EXPECT_EQ(SendRaw(port, "GET /notes.txt HTTP/1.1", headers(2, 2000)).status, 431);
    // Far past the cap the library itself refuses; the server goes on answering.
    const RawResponse flood = SendRaw(port, "GET /notes.txt HTTP/1.1", headers(20000, 4));
    EXPECT_NE(flood.status, 200);
    EXPECT_EQ(SendRaw(port, "GET /notes.txt HTTP/1.1").status, 200);
}

// Whether the server closed fd within the time (the socket turns readable with nothing to read).
bool ClosedWithin(int fd, std::chrono::milliseconds time) {
    pollfd entry{fd, POLLIN, 0};
    if (poll(&entry, 1, static_cast<int>(time.count())) <= 0) {
        return false;
    }
    char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT) <= 0;
}

TEST_F(ServerTest, CutsARequestHeadThatTricklesPastItsDeadline) {
    server::ServerLimits limits;
    limits.headTimeout = 600ms;
    limits.idleSeconds = 10; // the library's own timeout never fires: a byte comes every 100 ms
    StartServer(limits);
    const int slow = servertest::ConnectLoopback(port);
    ASSERT_GE(slow, 0);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_GT(send(slow, "GET / HTTP/1.1\r\nHost: a\r\nX-Slow: ", 33, MSG_NOSIGNAL), 0);
    bool cut = false;
    for (int i = 0; i < 30 && !cut; ++i) {
        send(slow, "a", 1, MSG_NOSIGNAL);
        cut = ClosedWithin(slow, 100ms);
    }
    const auto held = std::chrono::steady_clock::now() - start;
    close(slow);
    EXPECT_TRUE(cut);
    EXPECT_GE(held, 550ms);
    EXPECT_LT(held, 1500ms);
    EXPECT_EQ(http->Watch().CutCount(), 1u);
}

TEST_F(ServerTest, KeepsAnIdleKeptAliveConnectionOnlyUntilTheHeadDeadline) {
    server::ServerLimits limits;
    limits.headTimeout = 500ms;
    StartServer(limits);
    const int fd = servertest::ConnectLoopback(port);
    ASSERT_GE(fd, 0);
    const std::string request = "GET /notes.txt HTTP/1.1\r\nHost: a\r\n\r\n";
    ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    std::string answer; // read whole: the headers and the body may come in two pieces
    char buffer[4096];
    for (ssize_t n;
         answer.find("\r\n\r\nnotes") == std::string::npos && (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        answer.append(buffer, static_cast<size_t>(n));
    }
    ASSERT_NE(answer.find("\r\n\r\nnotes"), std::string::npos) << answer;
    EXPECT_FALSE(ClosedWithin(fd, 200ms));
    EXPECT_TRUE(ClosedWithin(fd, 1000ms));
    close(fd);
}

TEST_F(ServerTest, LimitsConnectionsFromOneAddress) {
    server::ServerLimits limits;
    limits.maxConnectionsPerAddress = 3;
    StartServer(limits);
    std::vector<int> open;
    for (int i = 0; i < 5; ++i) {
        open.push_back(servertest::ConnectLoopback(port, "127.0.0.5"));
        ASSERT_GE(open.back(), 0);
    }
    int refused = 0;
    for (int fd : open) {
        refused += ClosedWithin(fd, 300ms) ? 1 : 0;
    }
    EXPECT_EQ(refused, 2);
    // Another address is still served meanwhile.
    const int other = servertest::ConnectLoopback(port, "127.0.0.6");
    const std::string request = "GET /notes.txt HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    send(other, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[512];
    const ssize_t n = recv(other, buffer, sizeof buffer, 0);
    EXPECT_GT(n, 12);
    EXPECT_EQ(std::string(buffer, n > 12 ? 12 : 0), "HTTP/1.1 200");
    close(other);
    for (int fd : open) {
        close(fd);
    }
}

// One host usually holds a whole IPv6 /64: its addresses share one group, as an IPv4 address does.
TEST(AddressGroup, CountsIpv6AddressesByTheirSlash64) {
    auto group = [](const char* text) {
        sockaddr_storage address{};
        if (inet_pton(AF_INET, text, &reinterpret_cast<sockaddr_in*>(&address)->sin_addr) == 1) {
            address.ss_family = AF_INET;
        } else if (inet_pton(AF_INET6, text, &reinterpret_cast<sockaddr_in6*>(&address)->sin6_addr) == 1) {
            address.ss_family = AF_INET6;
        }
        return server::AddressGroup(reinterpret_cast<const sockaddr*>(&address));
    };
    EXPECT_EQ(group("2001:db8:1:2::1"), group("2001:db8:1:2:ffff:1:2:3"));
    EXPECT_NE(group("2001:db8:1:2::1"), group("2001:db8:1:3::1"));
    EXPECT_EQ(group("::ffff:192.0.2.7"), group("192.0.2.7"));
    EXPECT_NE(group("192.0.2.7"), group("192.0.2.8"));
    EXPECT_NE(group("::1"), group("0.0.0.1"));
}

// Sends a request head with Connection: close and reads the status line; 0 when none comes.
int AskAndReadStatus(int fd) {
    const std::string request = "GET /notes.txt HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    char buffer[64];
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    return n >= 12 ? std::atoi(std::string(buffer + 9, 3).c_str()) : 0;
}

// Past the cap, a new connection takes the slot of one still waiting for its request head: from the
// address holding the most slots, the one waiting longest. A connection being answered keeps its slot.
TEST_F(ServerTest, GivesTheSlotOfAWaitingHeadToAConnectionPastTheCap) {
    server::ServerLimits limits;
    limits.maxConnections = 4;
    StartServer(limits);
    const char* sources[] = {"127.0.3.1", "127.0.4.1", "127.0.4.1", "127.0.4.1"};
    std::vector<int> slow;
    for (const char* source : sources) {
        slow.push_back(servertest::ConnectLoopback(port, source));
        ASSERT_GE(slow.back(), 0);
        send(slow.back(), "GET / HTTP/1.1\r\nHost:", 22, MSG_NOSIGNAL);
        std::this_thread::sleep_for(30ms); // so that the order of waiting is known
    }
    const int fresh = servertest::ConnectLoopback(port, "127.0.5.1");
    EXPECT_EQ(AskAndReadStatus(fresh), 200);
    // The oldest of 127.0.4.1, not the older lone 127.0.3.1.
    EXPECT_FALSE(ClosedWithin(slow[0], 100ms));
    EXPECT_TRUE(ClosedWithin(slow[1], 500ms));
    EXPECT_FALSE(ClosedWithin(slow[2], 0ms));
    EXPECT_EQ(http->Watch().MadeRoomCount(), 1u);
    EXPECT_EQ(http->Watch().RefusedCount(), 0u);
    close(fresh);
    for (int fd : slow) {
        close(fd);
    }
}

} // namespace
