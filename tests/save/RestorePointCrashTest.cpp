#include "engine/FilePreferenceBackend.h"
#include "engine/KilledWriter.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreTestSupport.h"
#include "save/FolderRestorePointShelf.h"
#include "save/RestorePoint.h"
#include "save/SaveVault.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using engine::FilePreferenceBackend;
using engine::PreferenceStore;

namespace {

std::unique_ptr<save::SaveVault> VaultOn(PreferenceStore& store, const std::filesystem::path& savePath) {
    return std::make_unique<save::SaveVault>(store,
                                             std::make_unique<save::FolderRestorePointShelf>(
                                                 save::FolderRestorePointShelf::FolderBeside(savePath)));
}

// Plays forever as far as the save is concerned: each round changes the game, flushes (reporting
// the round's number once it is on disk), rotates the timed restore points and makes a restart one.
[[noreturn]] void SaveAndRotateInALoop(const std::filesystem::path& savePath, int report) {
    engine::Log::SetEcho(false);
    PreferenceStore store(std::make_unique<FilePreferenceBackend>(savePath));
    auto vault = VaultOn(store, savePath);
    vault->BeginSession();
    for (int seq = store.GetInt("seq", -1) + 1;; ++seq) {
        store.SetInt("seq", seq);
        store.SetFloat("money", static_cast<float>(seq) * 1.25f + 0.1f);
        for (int i = 0; i < 40; ++i) {
            store.SetInt("levelItem number " + std::to_string(i), seq * 1000 + i);
        }
        if (!store.Flush()) {
            ::_exit(3);
        }
        if (::write(report, &seq, sizeof seq) != sizeof seq) {
            ::_exit(4);
        }
        vault->AddPlayTime(static_cast<float>(save::SaveVault::kTimedEverySeconds));
        vault->MakeRestorePoint(save::kReasonRestart);
    }
}

// Empty when every restore point file reads whole and holds a round no newer than the save's.
std::string CheckRestorePoints(const std::filesystem::path& savePath, int seqOnDisk, int& points) {
    save::FolderRestorePointShelf shelf(save::FolderRestorePointShelf::FolderBeside(savePath));
    points = 0;
    for (const std::string& name : shelf.Names()) {
        std::string error;
        const std::optional<std::string> text = shelf.Read(name, error);
        save::RestorePoint point;
        if (!text || !save::ReadRestorePoint(*text, point, error)) {
            return "the restore point \"" + name + "\" cannot be read: " + error;
        }
        for (const engine::PreferenceEntry& entry : point.entries) {
            if (entry.key == "seq" && entry.intValue > seqOnDisk) {
                return "the restore point \"" + name + "\" is newer than the save";
            }
        }
        ++points;
    }
    return {};
}

class RestorePointCrashTest : public prefs_test::QuietLogTest {};

TEST_F(RestorePointCrashTest, AKillWhileSavingOrRotatingLeavesEveryFileReadable) {
    prefs_test::TempFolder folder;
    const std::filesystem::path savePath = folder.path / "save.txt";
    constexpr int kKills = 300;
    std::mt19937 random(20261231);
    int onDisk = -1;
    int mostPoints = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < kKills; ++kill) {
        int lastReported = onDisk;
        ASSERT_NO_FATAL_FAILURE(prefs_test::KillAWriterMidway(
            [&](int report) { SaveAndRotateInALoop(savePath, report); }, random, 20000, lastReported));

        engine::Log::Clear();
        PreferenceStore check(std::make_unique<FilePreferenceBackend>(savePath));
        auto vault = VaultOn(check, savePath);
        ASSERT_TRUE(prefs_test::ErrorLines().empty())
            << "after kill " << kill << ": " << prefs_test::ErrorLines()[0];
        const int seq = check.GetInt("seq", -1);
        // At most the round being written when the kill came is lost.
        ASSERT_TRUE(seq == lastReported || seq == lastReported + 1)
            << "after kill " << kill << " the save holds round " << seq << ", the last completed was "
            << lastReported;
        int points = 0;
        ASSERT_EQ(CheckRestorePoints(savePath, seq, points), "") << "after kill " << kill;
        mostPoints = std::max(mostPoints, points);
        onDisk = seq;
    }
    EXPECT_GE(mostPoints, 3) << "the kills came too early to catch a rotation";
    EXPECT_TRUE(prefs_test::FilesStartingWith(folder.path, "save.txt.broken-").empty());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d kills in %.1f s; %d rounds saved\n", kKills, seconds, onDisk + 1);
}

} // namespace
