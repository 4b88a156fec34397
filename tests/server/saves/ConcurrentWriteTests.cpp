// Two server processes on one database, 50 clients writing one slot at once: every generation is taken
// by exactly one write, every other write is told 412, and nothing written is lost.
#include "ApiClient.h"
#include "SaveBackends.h"
#include "SaveServer.h"

#include "engine/PreferenceStoreText.h"
#include "save/ExportString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <map>
#include <mutex>
#include <thread>

namespace savetest {
namespace {

constexpr int kClients = 50;

std::string SaveOfClient(int client, int write) {
    const std::vector<engine::PreferenceEntry> entries{
        {"level", engine::PreferenceKind::Int, client * 1000 + write, 0.0f},
        {"money", engine::PreferenceKind::Float, 0, 0.1f * static_cast<float>(client)},
    };
    return save::MakeExportString(engine::SerializePreferences(entries));
}

long long Generation(const ApiAnswer& answer) {
    const std::string tag = answer.header("etag");
    return tag.size() > 2 ? std::stoll(tag.substr(1, tag.size() - 2)) : -1;
}

class ConcurrentWriteTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const std::string database = FreshDatabase(GetParam(), folder_);
        first_ = std::make_unique<SaveServer>(folder_.path, database);
        second_ = std::make_unique<SaveServer>(folder_.path, database);
    }
    // The clients alternate between the two processes, each from an address of its own.
    ApiClient ClientNumber(int i) const {
        return ApiClient{(i % 2 == 0 ? first_ : second_)->Port(), "127.0.1." + std::to_string(i + 1)};
    }

    TestFolder folder_;
    std::unique_ptr<SaveServer> first_;
    std::unique_ptr<SaveServer> second_;
};

TEST_P(ConcurrentWriteTest, OneWriteTakesEachGenerationAndEveryOtherIsToldSo) {
    const ApiAnswer created = ClientNumber(0).Send("POST", "/api/v1/saves");
    ASSERT_EQ(created.status(), 201) << created.body();
    const std::string target = "/api/v1/saves/" + created.json().value("id", "");
    const std::string auth = ApiClient::Bearer(created.json().value("token", ""));
    ASSERT_EQ(ClientNumber(0).Send("PUT", target, auth + ApiClient::IfMatch(0), SaveOfClient(0, 0)).status(),
              200);

    // All at once on generation 1: one wins, 49 hear who did.
    std::barrier start(kClients);
    std::vector<ApiAnswer> answers(kClients);
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            answers[i] =
                ClientNumber(i).Send("PUT", target, auth + ApiClient::IfMatch(1), SaveOfClient(i, 1));
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    int winners = 0;
    for (const ApiAnswer& answer : answers) {
        winners += answer.status() == 200 ? 1 : 0;
        EXPECT_TRUE(answer.status() == 200 || answer.status() == 412) << answer.raw.raw.substr(0, 200);
        EXPECT_EQ(Generation(answer), 2) << answer.raw.raw.substr(0, 200);
    }
    EXPECT_EQ(winners, 1);

    // Then each client keeps writing on what it last heard until two of its writes are taken.
    std::mutex mutex;
    std::map<long long, std::string> taken; // generation -> the save that took it
    std::atomic<int> refusedWithoutTag{0};
    threads.clear();
    for (int i = 0; i < kClients; ++i) {
        threads.emplace_back([&, i] {
            long long base = 2;
            for (int written = 0, tries = 0; written < 2 && tries < 2000; ++tries) {
                const std::string save = SaveOfClient(i, 2 + written);
                const ApiAnswer answer =
                    ClientNumber(i).Send("PUT", target, auth + ApiClient::IfMatch(base), save);
                const long long generation = Generation(answer);
                if (answer.status() == 200) {
                    std::lock_guard lock(mutex);
                    EXPECT_TRUE(taken.emplace(generation, save).second)
                        << "generation " << generation << " twice";
                    ++written;
                } else if (answer.status() != 412 || generation <= base) {
                    ++refusedWithoutTag;
                }
                base = generation > 0 ? generation : base;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(refusedWithoutTag.load(), 0) << "a refusal other than 412 with a newer generation";
    ASSERT_EQ(taken.size(), 2u * kClients);
    EXPECT_EQ(taken.begin()->first, 3);
    EXPECT_EQ(taken.rbegin()->first, 2 + 2 * kClients) << "a generation was skipped";

    // Each kept generation holds exactly the save that took it, read through either process.
    const ApiAnswer newest = ClientNumber(1).Send("GET", target, auth);
    EXPECT_EQ(Generation(newest), 2 + 2 * kClients);
    EXPECT_EQ(newest.body(), taken.rbegin()->second);
    for (long long generation = 2 + 2 * kClients - 9; generation <= 2 + 2 * kClients; ++generation) {
        const ApiAnswer kept =
            ClientNumber(0).Send("GET", target + "/generations/" + std::to_string(generation), auth);
        EXPECT_EQ(kept.body(), taken[generation]) << "generation " << generation;
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ConcurrentWriteTest, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, ConcurrentWriteTest, ::testing::Values("postgresql"));

} // namespace
} // namespace savetest
