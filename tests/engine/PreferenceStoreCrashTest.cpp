#include "engine/FilePreferenceBackend.h"
#include "engine/KilledWriter.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreTestSupport.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using engine::FilePreferenceBackend;
using engine::PreferenceStore;

namespace {

// The keys of flush number `seq`: their number and values all follow from it, so a file that
// mixes two flushes, or lost its end, is caught.
int ItemCount(int seq) {
    // Gives 50 to 199 items, and not in rising order: flush 4 has 198, flush 5 only 85.
    return 50 + (seq * 37) % 150;
}

void FillForSequence(PreferenceStore& store, int seq) {
    // Flush 5 is smaller than flush 4, so without this the items 85 to 197 would stay behind and
    // spoil the key count.
    store.DeleteAll();
    store.SetInt("seq", seq);
    store.SetFloat("money", static_cast<float>(seq) * 1.25f + 0.1f);
    for (int i = 0; i < ItemCount(seq); ++i) {
        store.SetInt("levelItem number " + std::to_string(i), seq * 1000 + i);
        store.SetFloat("priceItem number " + std::to_string(i), static_cast<float>(seq) / (i + 1.0f));
    }
}

// Empty when the store holds exactly what flush number `seq` wrote.
std::string CheckConsistent(const PreferenceStore& store, int seq) {
    // "seq" and "money", then two keys per item: flush 0 has 2 + 2 * 50 = 102.
    const std::size_t expected = 2 + 2 * static_cast<std::size_t>(ItemCount(seq));
    if (store.Count() != expected) {
        return "expected " + std::to_string(expected) + " keys, found " + std::to_string(store.Count());
    }
    if (store.GetFloat("money", -1.0f) != static_cast<float>(seq) * 1.25f + 0.1f) {
        return "money does not match";
    }
    for (int i = 0; i < ItemCount(seq); ++i) {
        if (store.GetInt("levelItem number " + std::to_string(i), -1) != seq * 1000 + i ||
            store.GetFloat("priceItem number " + std::to_string(i), -1.0f) !=
                static_cast<float>(seq) / (i + 1.0f)) {
            return "item " + std::to_string(i) + " does not match";
        }
    }
    return {};
}

// Flushes forever, reporting each completed flush's number through `report`.
[[noreturn]] void FlushInALoop(const std::filesystem::path& savePath, int report) {
    engine::Log::SetEcho(false);
    PreferenceStore store(std::make_unique<FilePreferenceBackend>(savePath));
    // Goes on after the flush found on disk; with no file the fallback -1 makes the first number
    // 0.
    for (int seq = store.GetInt("seq", -1) + 1;; ++seq) {
        FillForSequence(store, seq);
        if (!store.Flush()) {
            ::_exit(3);
        }
        // Sent after Flush has returned, so a number in the pipe proves that its flush was
        // completed.
        if (::write(report, &seq, sizeof seq) != sizeof seq) {
            ::_exit(4);
        }
    }
}

class PreferenceStoreCrashTest : public prefs_test::QuietLogTest {};

TEST_F(PreferenceStoreCrashTest, AKillAtAnyMomentLeavesTheLastOrThePreviousFlush) {
    prefs_test::TempFolder folder;
    const std::filesystem::path savePath = folder.path / "save.txt";
    constexpr int kKills = 300;
    std::mt19937 random(20240611);

    int onDisk = -1; // no file yet
    int renamedButUnreported = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        int lastReported = onDisk;
        ASSERT_NO_FATAL_FAILURE(prefs_test::KillAWriterMidway(
            [&](int report) { FlushInALoop(savePath, report); }, random, 25000, lastReported));

        engine::Log::Clear();
        PreferenceStore check(std::make_unique<FilePreferenceBackend>(savePath));
        ASSERT_TRUE(prefs_test::ErrorLines().empty())
            << "after kill " << kill << ": " << prefs_test::ErrorLines()[0];
        const int seq = check.GetInt("seq", -1);
        ASSERT_TRUE(seq == lastReported || seq == lastReported + 1)
            << "after kill " << kill << " the file holds flush " << seq << ", the last completed was "
            << lastReported;
        if (seq >= 0) {
            ASSERT_EQ(CheckConsistent(check, seq), "") << "after kill " << kill << ", flush " << seq;
        }
        renamedButUnreported += seq == lastReported + 1 ? 1 : 0;
        onDisk = seq;
    }
    EXPECT_TRUE(prefs_test::FilesStartingWith(folder.path, "save.txt.broken-").empty());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d kills in %.1f s; %d flushes completed; %d kills fell between the rename and the report\n",
                kKills, seconds, onDisk + 1, renamedButUnreported);
}

} // namespace
