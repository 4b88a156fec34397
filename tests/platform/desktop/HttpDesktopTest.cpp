// The desktop's HTTP client against a scripted server on loopback: what a good answer, an error,
// a redirect, a long, slow or cut answer, and a wrong address each give. The limits are cut down
// so the slow cases end in well under a second.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Services.h"
#include "support/ScriptedServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

using namespace engine;
using ::testing::HasSubstr;
using testsupport::ScriptedReply;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        HttpClient::SetBackend(platform::MakeHttpBackend());
        HttpClient::SetLimits(HttpLimits{0.5f, 0.8f, 1024});
    }
    void TearDown() override {
        HttpClient::SetBackend(nullptr);
        HttpClient::SetLimits(HttpLimits{});
    }

    // Frames until the answer comes (a few seconds at most, whatever the client does).
    HttpResult Fetch(const std::string& url) {
        std::optional<HttpResult> got;
        HttpClient::Get(url, [&](HttpResult r) { got = std::move(r); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!got && std::chrono::steady_clock::now() < deadline) {
            engine.Step(1 / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got.value_or(HttpResult{false, "", "no answer within 5 s"});
    }

    Engine engine;
    testsupport::ScriptedServer server;
};

// The same address with "localhost" for 127.0.0.1: the same server, another origin.
std::string Renamed(std::string url) {
    const size_t at = url.find("127.0.0.1");
    return at == std::string::npos ? url : url.replace(at, 9, "localhost");
}

TEST_F(HttpClientTest, EachAnswerEndsAsTheBodyOrAnErrorThatSaysWhy) {
    const std::string big(2000, 'x');
    struct Case {
        const char* path;
        ScriptedReply reply;
        bool ok;
        const char* says; // the body when ok, part of the error otherwise
    };
    const Case cases[] = {
        {"/time", ScriptedReply::Http("12-31-2024/23:00:00"), true, "12-31-2024/23:00:00"},
        {"/empty", ScriptedReply::Http(""), true, ""},
        {"/missing", ScriptedReply::Http("gone", "404 Not Found"), false, "HTTP 404"},
        {"/broken", ScriptedReply::Http("oops", "500 Internal Server Error"), false, "HTTP 500"},
        {"/moved", ScriptedReply::Http("", "302 Found", "Location: /time\r\n"), true, "12-31-2024/23:00:00"},
        {"/loop", ScriptedReply::Http("", "302 Found", "Location: /loop\r\n"), false, "redirect"},
        {"/elsewhere", ScriptedReply::Http("", "302 Found", "Location: ftp://127.0.0.1/time\r\n"), false,
         "another origin: not followed"},
        // The same server under another name is another origin; the same origin written whole is not.
        {"/away", ScriptedReply::Http("", "302 Found", "Location: " + Renamed(server.Url("/time")) + "\r\n"),
         false, "another origin: not followed"},
        {"/whole", ScriptedReply::Http("", "301 Moved", "Location: " + server.Url("/time") + "\r\n"), true,
         "12-31-2024/23:00:00"},
        {"/big", ScriptedReply::Http(big), false, "longer than 1024 bytes"},
        {"/chunked-big",
         ScriptedReply::Raw("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7d0\r\n" + big +
                            "\r\n0\r\n\r\n"),
         false, "longer than 1024 bytes"},
        {"/cut", ScriptedReply::Raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n12-31-2024/"), false,
         "GET"},
        {"/slow", ScriptedReply{{{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 3000}}, false}, false,
         "within"},
        {"/silent", ScriptedReply{{}, true}, false, "within"},
        {"/garbage", ScriptedReply::Raw("hello, this is not HTTP\r\n\r\n"), false, "GET"},
    };
    for (const Case& c : cases) {
        server.Route(c.path, c.reply);
    }
    for (const Case& c : cases) {
        const HttpResult r = Fetch(server.Url(c.path));
        EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.error;
        if (c.ok) {
            EXPECT_EQ(r.body, c.says) << c.path;
        } else {
            EXPECT_THAT(r.error, HasSubstr(c.says)) << c.path;
            EXPECT_EQ(r.body, "") << c.path;
        }
    }
}

TEST_F(HttpClientTest, OnlyWebAddressesAreFetchedAndHttpsIsVerified) {
    server.Route("/time", ScriptedReply::Http("12-31-2024/23:00:00"));
    const HttpResult file = Fetch("file:///etc/passwd");
    EXPECT_FALSE(file.ok);
    EXPECT_THAT(file.error, HasSubstr("only http and https"));
    EXPECT_EQ(server.requests(), 0);
    // The scripted server speaks no TLS: the handshake fails, and nothing is taken for an answer.
    const HttpResult tls = Fetch("https://127.0.0.1:" + std::to_string(server.port()) + "/time");
    EXPECT_FALSE(tls.ok);
    EXPECT_EQ(tls.body, "");
    const HttpResult nobody = Fetch("http://127.0.0.1:1/time");
    EXPECT_FALSE(nobody.ok);
    EXPECT_THAT(nobody.error, HasSubstr("GET http://127.0.0.1:1/time failed"));
}

TEST_F(HttpClientTest, AGetReturnsAtOnceAndTheAnswerWaitsForAFrame) {
    server.Route("/slow", ScriptedReply{{{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", 200}}, false});
    HttpClient::SetLimits(HttpLimits{});
    std::optional<HttpResult> got;
    HttpClient::Get(server.Url("/slow"), [&](HttpResult r) { got = std::move(r); });
    EXPECT_FALSE(got) << "the call does not wait for the server";
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_FALSE(got) << "the answer is there, but it is only handed over at the start of a frame";
    engine.Step(1 / 60.0f);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->body, "ok");
}

TEST_F(HttpClientTest, AnAnswerStillComingWhenTheClientGoesIsDropped) {
    server.Route("/silent", ScriptedReply{{}, true});
    int calls = 0;
    HttpClient::Get(server.Url("/silent"), [&](HttpResult) { ++calls; });
    // The backend goes (as at the end of the program) while the exchange runs: nothing hangs.
    HttpClient::SetBackend(nullptr);
    engine.Step(1 / 60.0f);
    EXPECT_EQ(calls, 0);
}

} // namespace
