// The save API of the real tollivar-server, on SQLite and on a real PostgreSQL: the same cases on both.
#include "ApiClient.h"
#include "SaveBackends.h"
#include "SaveServer.h"

#include "engine/PreferenceStoreText.h"
#include "save/ExportString.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace savetest {
namespace {

using nlohmann::json;

// A good export string of a game at a level, with money to the last digit.
std::string ExportOf(int level, float money = 1234.5f) {
    std::vector<engine::PreferenceEntry> entries{
        {"level", engine::PreferenceKind::Int, level, 0.0f},
        {"money", engine::PreferenceKind::Float, 0, money},
    };
    return save::MakeExportString(engine::SerializePreferences(entries));
}

// A token of the right shape that opens nothing.
std::string NewWrongToken(int i) {
    return std::string(42, 'q') + static_cast<char>('a' + i);
}

class SaveApiTest : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override {
        // Nothing secret ever reaches the log: no token, no link code, no save.
        for (const auto& server : servers_) {
            const std::string log = server->Log();
            for (const std::string& secret : secrets_) {
                EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds a secret: " << secret;
            }
        }
    }

    ApiClient Start(std::vector<std::string> options = {}) {
        if (database_.empty()) {
            database_ = FreshDatabase(GetParam(), folder_);
        }
        servers_.push_back(std::make_unique<SaveServer>(folder_.path, database_, std::move(options)));
        return ApiClient{servers_.back()->Port()};
    }

    struct Slot {
        std::string id;
        std::string token;
    };
    Slot Create(const ApiClient& client, const std::string& label = "Desktop") {
        const ApiAnswer created = client.Send("POST", "/api/v1/saves", "X-Device-Label: " + label + "\r\n");
        EXPECT_EQ(created.status(), 201) << created.body();
        const json body = created.json();
        Slot slot{body.value("id", ""), body.value("token", "")};
        secrets_.push_back(slot.token);
        return slot;
    }
    ApiAnswer Put(const ApiClient& client, const Slot& slot, long long base, const std::string& save) {
        secrets_.push_back(save);
        return client.Send("PUT", "/api/v1/saves/" + slot.id,
                           ApiClient::Bearer(slot.token) + ApiClient::IfMatch(base), save);
    }
    ApiAnswer Get(const ApiClient& client, const Slot& slot, const std::string& what = "") {
        return client.Send("GET", "/api/v1/saves/" + slot.id + what, ApiClient::Bearer(slot.token));
    }
    std::string MakeCode(const ApiClient& client, const Slot& slot) {
        const ApiAnswer made =
            client.Send("POST", "/api/v1/saves/" + slot.id + "/link", ApiClient::Bearer(slot.token));
        EXPECT_EQ(made.status(), 201) << made.body();
        const std::string code = made.json().value("code", "");
        secrets_.push_back(code);
        return code;
    }
    ApiAnswer TakeCode(const ApiClient& client, const std::string& code, const std::string& label = "Phone") {
        const ApiAnswer taken = client.Send(
            "POST", "/api/v1/link", "Content-Type: application/json\r\nX-Device-Label: " + label + "\r\n",
            json{{"code", code}}.dump());
        if (taken.status() == 201) {
            secrets_.push_back(taken.json().value("token", ""));
        }
        return taken;
    }

    TestFolder folder_;
    std::string database_;
    std::vector<std::unique_ptr<SaveServer>> servers_;
    std::vector<std::string> secrets_;
};

TEST_P(SaveApiTest, SlotLivesThroughItsGenerationsAndIsErasedWhole) {
    const ApiClient client = Start();
    const Slot slot = Create(client);
    EXPECT_TRUE(std::regex_match(slot.id, std::regex("[A-Za-z0-9_-]{22}"))) << slot.id;
    EXPECT_TRUE(std::regex_match(slot.token, std::regex("[A-Za-z0-9_-]{43}"))) << slot.token;

    const ApiAnswer empty = Get(client, slot);
    EXPECT_EQ(empty.status(), 204);
    EXPECT_EQ(empty.header("etag"), "\"0\"");

    const ApiAnswer first = Put(client, slot, 0, ExportOf(3, 0.1f));
    ASSERT_EQ(first.status(), 200) << first.body();
    EXPECT_EQ(first.json().value("generation", -1), 1);
    EXPECT_EQ(first.header("etag"), "\"1\"");
    EXPECT_TRUE(
        std::regex_match(first.header("x-uploaded-at"), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));

    const ApiAnswer read = Get(client, slot);
    EXPECT_EQ(read.status(), 200);
    EXPECT_EQ(read.body(), ExportOf(3, 0.1f));
    EXPECT_EQ(read.header("etag"), "\"1\"");
    EXPECT_EQ(read.header("x-device-label"), "Desktop");
    EXPECT_FALSE(read.header("last-modified").empty());
    const ApiAnswer head = client.Send("HEAD", "/api/v1/saves/" + slot.id, ApiClient::Bearer(slot.token));
    EXPECT_EQ(head.status(), 200);
    EXPECT_EQ(head.header("content-length"), std::to_string(ExportOf(3, 0.1f).size()));
    EXPECT_EQ(head.body(), "");
    EXPECT_EQ(client
                  .Send("GET", "/api/v1/saves/" + slot.id,
                        ApiClient::Bearer(slot.token) + "If-None-Match: \"1\"\r\n")
                  .status(),
              304);

    // Generations 2..12: only the last 10 are kept, and read back to the byte.
    for (int level = 4; level <= 14; ++level) {
        ASSERT_EQ(Put(client, slot, level - 3, ExportOf(level)).status(), 200) << "level " << level;
    }
    const json list = Get(client, slot, "/generations").json();
    ASSERT_EQ(list["generations"].size(), 10u) << list.dump();
    EXPECT_EQ(list["generations"][0]["generation"], 12);
    EXPECT_EQ(list["generations"][9]["generation"], 3);
    EXPECT_EQ(list["generations"][0]["device"], "Desktop");
    EXPECT_EQ(list["generations"][0]["size"], ExportOf(14).size());
    EXPECT_EQ(Get(client, slot, "/generations/2").status(), 404);
    const ApiAnswer old = Get(client, slot, "/generations/3");
    EXPECT_EQ(old.status(), 200);
    EXPECT_EQ(old.body(), ExportOf(5));
    EXPECT_EQ(old.header("etag"), "\"3\"");

    const ApiAnswer erased = client.Send("DELETE", "/api/v1/saves/" + slot.id, ApiClient::Bearer(slot.token));
    EXPECT_EQ(erased.status(), 204);
    EXPECT_EQ(Get(client, slot).status(), 404);
    EXPECT_EQ(Get(client, slot, "/generations").status(), 404);
    EXPECT_EQ(Get(client, slot, "/generations/12").status(), 404);
}

TEST_P(SaveApiTest, AWriteOnAnOldGenerationIsToldWhoWroteFirst) {
    const ApiClient client = Start();
    const Slot slot = Create(client);
    ASSERT_EQ(Put(client, slot, 0, ExportOf(1)).status(), 200);
    ASSERT_EQ(Put(client, slot, 1, ExportOf(2)).status(), 200);

    const ApiAnswer late = Put(client, slot, 1, ExportOf(9));
    EXPECT_EQ(late.status(), 412);
    EXPECT_EQ(late.json().value("generation", -1), 2);
    EXPECT_EQ(late.header("etag"), "\"2\"");
    EXPECT_EQ(late.header("x-device-label"), "Desktop");
    EXPECT_EQ(Get(client, slot).body(), ExportOf(2)) << "a refused write changed the save";

    const ApiAnswer blind =
        client.Send("PUT", "/api/v1/saves/" + slot.id, ApiClient::Bearer(slot.token), ExportOf(9));
    EXPECT_EQ(blind.status(), 428) << blind.body();
    const ApiAnswer bare = client.Send("PUT", "/api/v1/saves/" + slot.id,
                                       ApiClient::Bearer(slot.token) + "If-Match: 2\r\n", ExportOf(3));
    EXPECT_EQ(bare.status(), 200) << bare.body();
}

struct Refused {
    const char* what;
    std::string method;
    std::string target;  // {id} stands for the slot's id
    std::string headers; // {auth} stands for the slot's Authorization header
    std::string body;
    int status;
    const char* errorHas; // a piece of the {"error": ...} text
};

TEST_P(SaveApiTest, RefusesWhatIsNotARequestOfOurs) {
    const ApiClient client = Start();
    const Slot slot = Create(client);
    ASSERT_EQ(Put(client, slot, 0, ExportOf(5)).status(), 200);
    std::string cut = ExportOf(5);
    cut.erase(cut.size() - 8, 4);
    std::string flipped = ExportOf(5);
    flipped[12] = flipped[12] == 'A' ? 'B' : 'A';
    const std::string wrongKind = save::MakeExportString(
        engine::SerializePreferences({{"level", engine::PreferenceKind::Float, 0, 2.5f}}));
    const std::string big = "TOLLIVAR1:" + std::string(70000, 'A') + ":0000000000000000:END";
    const Refused cases[] = {
        {"no token", "GET", "/api/v1/saves/{id}", "", "", 401, "token"},
        {"wrong token", "GET", "/api/v1/saves/{id}", ApiClient::Bearer(std::string(43, 'x')), "", 401,
         "token"},
        {"token of another shape", "GET", "/api/v1/saves/{id}", ApiClient::Bearer("' OR '1'='1"), "", 401,
         "token"},
        {"basic auth", "GET", "/api/v1/saves/{id}", "Authorization: Basic dXNlcjpwYXNz\r\n", "", 401,
         "token"},
        {"unknown slot", "GET", "/api/v1/saves/AAAAAAAAAAAAAAAAAAAAAA", "{auth}", "", 404, "no such slot"},
        {"id shaped like SQL", "GET", "/api/v1/saves/x'%20OR%20'1'='1", "{auth}", "", 404, "no such slot"},
        {"id with a statement", "DELETE", "/api/v1/saves/1;DROP%20TABLE%20slots;--", "{auth}", "", 404,
         "no such slot"},
        {"id as a path", "GET", "/api/v1/saves/..%2F..%2F..%2Fetc%2Fpasswd", "{auth}", "", 404,
         "no such slot"},
        {"id one too long", "GET", "/api/v1/saves/{id}A", "{auth}", "", 404, "no such slot"},
        {"dot segments", "GET", "/api/v1/saves/{id}/../../saves", "{auth}", "", 404, ""},
        {"generation not a number", "GET", "/api/v1/saves/{id}/generations/1%20OR%201=1", "{auth}", "", 404,
         "not kept"},
        {"generation with a sign", "GET", "/api/v1/saves/{id}/generations/-1", "{auth}", "", 404, "not kept"},
        {"unknown route", "GET", "/api/v1/everything", "", "", 404, "no such route"},
        {"unknown version", "GET", "/api/v2/saves", "", "", 404, "no such route"},
        {"wrong method", "PATCH", "/api/v1/saves/{id}", "{auth}", "", 405, "method"},
        {"not an export", "PUT", "/api/v1/saves/{id}", "{auth}If-Match: \"1\"\r\n", "level=99", 400,
         "not a save"},
        {"empty body", "PUT", "/api/v1/saves/{id}", "{auth}If-Match: \"1\"\r\n", "", 400, "not a save"},
        {"cut export", "PUT", "/api/v1/saves/{id}", "{auth}If-Match: \"1\"\r\n", cut, 400, "not a save"},
        {"checksum off", "PUT", "/api/v1/saves/{id}", "{auth}If-Match: \"1\"\r\n", flipped, 400,
         "not a save"},
        {"key of the wrong kind", "PUT", "/api/v1/saves/{id}", "{auth}If-Match: \"1\"\r\n", wrongKind, 400,
         "level"},
        {"over 64 KB", "PUT", "/api/v1/saves/{id}", "{auth}If-Match: \"1\"\r\n", big, 413, "65536"},
        {"any generation", "PUT", "/api/v1/saves/{id}", "{auth}If-Match: *\r\n", ExportOf(6), 400,
         "If-Match"},
        {"weak tag", "PUT", "/api/v1/saves/{id}", "{auth}If-Match: W/\"1\"\r\n", ExportOf(6), 400,
         "If-Match"},
        {"chunked", "PUT", "/api/v1/saves/{id}", "{auth}If-Match: \"1\"\r\nTransfer-Encoding: chunked\r\n",
         "5\r\nhello\r\n0\r\n\r\n", 411, "Content-Length"},
        {"label with control bytes", "POST", "/api/v1/saves", "X-Device-Label: a\tb\r\n", "", 400,
         "X-Device-Label"},
        {"label too long", "POST", "/api/v1/saves", "X-Device-Label: " + std::string(41, 'a') + "\r\n", "",
         400, "X-Device-Label"},
        {"body on create", "POST", "/api/v1/saves", "", "{}", 413, "not accepted"},
        {"link body not JSON", "POST", "/api/v1/link", "", "ABCD2345", 400, "code"},
        {"link code not a string", "POST", "/api/v1/link", "", "{\"code\": 12345678}", 400, "code"},
    };
    for (const Refused& c : cases) {
        auto fill = [&](std::string text) {
            for (const auto& [mark, value] : {std::pair<std::string, std::string>{"{id}", slot.id},
                                              {"{auth}", ApiClient::Bearer(slot.token)}}) {
                for (size_t at; (at = text.find(mark)) != std::string::npos;) {
                    text.replace(at, mark.size(), value);
                }
            }
            return text;
        };
        const bool chunked = c.headers.find("chunked") != std::string::npos;
        const ApiAnswer answer = client.Send(c.method, fill(c.target), fill(c.headers), c.body, !chunked);
        EXPECT_EQ(answer.status(), c.status) << c.what << ": " << answer.raw.raw.substr(0, 300);
        EXPECT_NE(answer.error().find(c.errorHas), std::string::npos) << c.what << ": " << answer.body();
        EXPECT_EQ(answer.header("content-type"), "application/json") << c.what;
    }
    // The refused bodies stay out of the log, and so does what the reasons quote of them.
    for (const std::string& refused : {std::string("level=99"), cut, flipped, wrongKind}) {
        secrets_.push_back(refused);
    }
    secrets_.push_back("\"level\" holds");
    // Nothing of that reached the save or the tables: the slot is as it was, and new slots still work.
    const ApiAnswer after = Get(client, slot);
    EXPECT_EQ(after.status(), 200);
    EXPECT_EQ(after.body(), ExportOf(5));
    EXPECT_EQ(after.header("etag"), "\"1\"");
    EXPECT_EQ(Create(client).id.size(), 22u);
}

TEST_P(SaveApiTest, ALinkCodeGivesAnotherDeviceItsOwnTokenOnce) {
    const ApiClient client = Start({"--link-code-seconds", "2"});
    const Slot slot = Create(client);
    ASSERT_EQ(Put(client, slot, 0, ExportOf(8, 98765.4f)).status(), 200);

    const ApiAnswer made =
        client.Send("POST", "/api/v1/saves/" + slot.id + "/link", ApiClient::Bearer(slot.token));
    ASSERT_EQ(made.status(), 201) << made.body();
    const std::string code = made.json().value("code", "");
    secrets_.push_back(code);
    EXPECT_TRUE(std::regex_match(code, std::regex("[23456789ABCDEFGHJKMNPQRSTUVWXYZ]{8}"))) << code;
    EXPECT_EQ(made.json().value("expiresIn", 0), 2);

    // Typed in lower case with a hyphen on the other device.
    std::string typed = code.substr(0, 4) + "-" + code.substr(4);
    std::transform(typed.begin(), typed.end(), typed.begin(), [](char c) { return std::tolower(c); });
    const ApiAnswer linked = TakeCode(client, typed);
    ASSERT_EQ(linked.status(), 201) << linked.body();
    const Slot phone{linked.json().value("id", ""), linked.json().value("token", "")};
    EXPECT_EQ(phone.id, slot.id);
    EXPECT_NE(phone.token, slot.token);
    EXPECT_EQ(linked.header("etag"), "\"1\"");
    EXPECT_EQ(Get(client, phone).body(), ExportOf(8, 98765.4f));

    // The phone writes; the desktop reads who did.
    ASSERT_EQ(Put(client, phone, 1, ExportOf(9)).status(), 200);
    EXPECT_EQ(Get(client, slot).header("x-device-label"), "Phone");

    EXPECT_EQ(TakeCode(client, code).status(), 404) << "a used code linked again";
    const std::string replaced = MakeCode(client, slot);
    const std::string newest = MakeCode(client, slot);
    EXPECT_EQ(TakeCode(client, replaced).status(), 404) << "a code replaced by a newer one linked";
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    EXPECT_EQ(TakeCode(client, newest).status(), 404) << "an expired code linked";
}

TEST_P(SaveApiTest, GuessedCodesAndTokensMeetTheLimitPerAddress) {
    ApiClient client = Start({"--link-tries-per-minute", "10", "--wrong-tokens-per-minute", "5"});
    const Slot slot = Create(client);
    const std::string code = MakeCode(client, slot);

    ApiClient guesser = client;
    guesser.source = "127.0.0.77";
    std::string guess = "22222222";
    for (int i = 0; i < 10; ++i) {
        guess[7] = "3456789ABC"[i];
        if (guess == code) {
            guess[6] = '3';
        }
        EXPECT_EQ(TakeCode(guesser, guess).status(), 404) << "guess " << i;
    }
    const ApiAnswer limited = TakeCode(guesser, code);
    EXPECT_EQ(limited.status(), 429) << "the right code got past the limit after 10 wrong ones";
    const int retryAfter = std::atoi(limited.header("retry-after").c_str());
    EXPECT_GE(retryAfter, 1);
    EXPECT_LE(retryAfter, 60);
    EXPECT_EQ(TakeCode(client, code).status(), 201) << "another address is not limited";

    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(
            guesser.Send("GET", "/api/v1/saves/" + slot.id, ApiClient::Bearer(NewWrongToken(i))).status(),
            401);
    }
    EXPECT_EQ(Get(guesser, slot).status(), 429) << "the right token got past the limit of wrong ones";
    EXPECT_EQ(Get(client, slot).status(), 204);
}

TEST_P(SaveApiTest, SlotsPerAddressCountTheClientBehindATrustedProxy) {
    ApiClient proxy = Start({"--slots-per-hour", "2", "--trusted-proxy", "127.0.0.9"});
    proxy.source = "127.0.0.9";
    auto createFor = [&](const ApiClient& from, const std::string& forwarded) {
        return from.Send("POST", "/api/v1/saves", "X-Forwarded-For: " + forwarded + "\r\n").status();
    };
    EXPECT_EQ(createFor(proxy, "203.0.113.7"), 201);
    EXPECT_EQ(createFor(proxy, "198.51.100.1, 203.0.113.7"), 201);
    EXPECT_EQ(createFor(proxy, "203.0.113.7"), 429) << "the client behind the proxy is counted";
    EXPECT_EQ(createFor(proxy, "203.0.113.7, 198.51.100.1"), 201) << "the proxy's own entry is the last one";
    EXPECT_EQ(createFor(proxy, "2001:db8:1:2::5"), 201);
    EXPECT_EQ(createFor(proxy, "2001:db8:1:2::6"), 201);
    EXPECT_EQ(createFor(proxy, "2001:db8:1:2:ffff::1"), 429) << "an IPv6 client counts by its /64";

    ApiClient direct = proxy;
    direct.source = "127.0.0.10";
    EXPECT_EQ(createFor(direct, "203.0.113.99"), 201);
    EXPECT_EQ(createFor(direct, "203.0.113.100"), 201);
    EXPECT_EQ(createFor(direct, "203.0.113.101"), 429)
        << "X-Forwarded-For from an untrusted peer was believed";
}

// A server that cannot keep its saves says why and does not start.
TEST(SaveServerStart, RefusesADatabaseItCannotUse) {
    const TestFolder folder;
    std::filesystem::create_directories(folder.path / "root");
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--database", "sqlite:" + (folder.path / "no-such-folder" / "saves.sqlite").string()},
         "cannot open"},
        {{"--database", "mysql://localhost/saves"}, "sqlite:PATH or postgresql://"},
        {{"--database", "postgresql://nobody:hunter2@127.0.0.1:1/saves"}, "PostgreSQL failed at connecting"},
        {{"--trusted-proxy", "nginx.local"}, "not an IP address"},
    };
    for (const auto& [options, reason] : cases) {
        std::vector<std::string> args{TOLLIVAR_SERVER_EXE, "--root", (folder.path / "root").string(),
                                      "--port", "0"};
        args.insert(args.end(), options.begin(), options.end());
        const std::string log = (folder.path / "start.log").string();
        const servertest::ChildProcess child = servertest::StartAndReadFirstLine(args, log);
        int status = 0;
        waitpid(child.pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << options.back();
        std::ifstream in(log);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(said.find(reason), std::string::npos) << said;
        EXPECT_EQ(said.find("hunter2"), std::string::npos) << "the log holds a database password: " << said;
    }
}

// Where the default database cannot be made, the server goes on serving the page and the clock, and the
// cloud saves say they are off.
TEST(SaveServerStart, WithoutItsDefaultDatabaseServesAllButTheSaves) {
    const TestFolder folder;
    std::filesystem::create_directories(folder.path / "root");
    std::filesystem::create_directories(folder.path / "tollivar-saves.sqlite"); // a folder: no database here
    const std::string log = (folder.path / "start.log").string();
    const servertest::ChildProcess child = servertest::StartAndReadFirstLine(
        {TOLLIVAR_SERVER_EXE, "--root", (folder.path / "root").string(), "--port", "0"}, log);
    const size_t colon = child.firstLine.rfind(':');
    ASSERT_NE(colon, std::string::npos) << "the server did not start";
    const ApiClient client{std::stoi(child.firstLine.substr(colon + 1))};
    EXPECT_EQ(client.Send("GET", "/time").status(), 200);
    const ApiAnswer off = client.Send("POST", "/api/v1/saves");
    EXPECT_EQ(off.status(), 503);
    EXPECT_NE(off.error().find("off"), std::string::npos) << off.body();
    kill(child.pid, SIGTERM);
    waitpid(child.pid, nullptr, 0);
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("cloud saves are off"), std::string::npos) << said;
}

// A database that restarts under a running server costs no request: each connection found cut is opened
// again and its statement sent once more.
TEST(PostgresRestart, TheServerGoesOnWhenTheDatabaseRestarts) {
    const TestFolder folder;
    SaveServer server(folder.path, SharedCluster().NewDatabase());
    const ApiClient client{server.Port()};
    const ApiAnswer created = client.Send("POST", "/api/v1/saves");
    ASSERT_EQ(created.status(), 201) << created.body();
    const std::string target = "/api/v1/saves/" + created.json().value("id", "");
    const std::string auth = ApiClient::Bearer(created.json().value("token", ""));
    ASSERT_EQ(client.Send("PUT", target, auth + ApiClient::IfMatch(0), ExportOf(4)).status(), 200);

    SharedCluster().Restart();
    for (int i = 0; i < 20; ++i) { // more requests than the server has connections
        const ApiAnswer read = client.Send("GET", target, auth);
        ASSERT_EQ(read.status(), 200) << "request " << i << " after the restart: " << read.body();
        EXPECT_EQ(read.body(), ExportOf(4));
    }
    const ApiAnswer written = client.Send("PUT", target, auth + ApiClient::IfMatch(1), ExportOf(5));
    EXPECT_EQ(written.status(), 200) << written.body();
    EXPECT_EQ(written.header("etag"), "\"2\"");
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SaveApiTest, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, SaveApiTest, ::testing::Values("postgresql"));

} // namespace
} // namespace savetest
