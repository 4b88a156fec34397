#include "save/SaveVault.h"
#include "engine/Log.h"
#include "engine/MemoryPreferenceBackend.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreText.h"
#include "save/ExportString.h"
#include "save/MemoryRestorePointShelf.h"
#include "save/RestorePoint.h"

#include "support/EnglishStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using engine::MemoryPreferenceBackend;
using engine::PreferenceEntry;
using engine::PreferenceStore;
using save::MemoryRestorePointShelf;
using save::SaveVault;

namespace {

std::string VersionOneSave() {
    // Written by the game before saves had a checksum line; the tests run from the source folder.
    std::ifstream file("tests/save/data/version1-save.txt", std::ios::binary);
    EXPECT_TRUE(file.good()) << "tests/save/data/version1-save.txt";
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A game of its own, as a store would write it.
std::string SaveText(int level, float money) {
    auto store = PreferenceStore::InMemory();
    store->SetInt("level", level);
    store->SetFloat("money", money);
    store->SetInt("ruby", level * 10);
    store->SetInt("firstInit", 1);
    return store->Text();
}

std::vector<PreferenceEntry> EntriesOf(const std::string& saveText) {
    std::vector<PreferenceEntry> entries;
    std::string error;
    EXPECT_TRUE(engine::ParsePreferences(saveText, entries, error)) << error;
    return entries;
}

bool SameEntries(const std::vector<PreferenceEntry>& a, const std::vector<PreferenceEntry>& b) {
    return engine::SerializePreferences(a) == engine::SerializePreferences(b);
}

// A save on one "device": its backend and its shelf, both in memory and seen from the test, and
// a clock the test moves.
class VaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        ASSERT_TRUE(UseEnglishStrings());
    }
    void TearDown() override { engine::Log::SetEcho(true); }

    // Starts the game on `saveText` (nothing stored when empty).
    void Open(const std::string& saveText) {
        vault.reset();
        auto backendIn = saveText.empty() ? std::make_unique<MemoryPreferenceBackend>()
                                          : std::make_unique<MemoryPreferenceBackend>(saveText);
        backend = backendIn.get();
        store = std::make_unique<PreferenceStore>(std::move(backendIn));
        auto shelfIn = std::make_unique<MemoryRestorePointShelf>();
        shelfIn->Texts() = kept;
        shelf = shelfIn.get();
        vault = std::make_unique<SaveVault>(*store, std::move(shelfIn), [this] { return now; });
    }
    // Keeps a restore point for the next Open.
    void Keep(const std::string& name, std::int64_t madeAt, const std::string& saveText) {
        kept[name] = save::WriteRestorePoint(madeAt, name, saveText);
    }

    std::int64_t now = 1767225600;
    std::map<std::string, std::string, std::less<>> kept;
    MemoryPreferenceBackend* backend = nullptr;
    MemoryRestorePointShelf* shelf = nullptr;
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<SaveVault> vault;
};

TEST_F(VaultTest, ASaveDamagedAtAnyByteGivesBackTheNewestGoodRestorePoint) {
    const std::string good = SaveText(7, 1616.04f);
    Keep("timed", now - 180, SaveText(6, 900.5f));
    Keep("session", now - 3600, SaveText(4, 10.0f));
    const auto newest = EntriesOf(SaveText(6, 900.5f));
    for (std::size_t at = 0; at < good.size(); ++at) {
        std::string damaged = good;
        damaged[at] = damaged[at] == '7' ? '8' : static_cast<char>(damaged[at] ^ 0x04);
        Open(damaged);
        ASSERT_TRUE(SameEntries(store->Entries(), newest)) << "byte " << at;
        // The damaged copy is kept, and the recovered game is what is on disk now.
        ASSERT_EQ(backend->KeptAside().size(), 1u) << "byte " << at;
        ASSERT_TRUE(SameEntries(EntriesOf(backend->Stored().value_or("")), newest)) << "byte " << at;
        std::optional<std::string> message = vault->TakeRecoveryMessage();
        ASSERT_TRUE(message.has_value()) << "byte " << at;
        EXPECT_NE(message->find(", 3 minutes earlier, was restored. The damaged copy was kept."),
                  std::string::npos)
            << *message;
        EXPECT_FALSE(vault->TakeRecoveryMessage().has_value()) << "told once";
    }
}

TEST_F(VaultTest, EachDamagedRestorePointIsPassedOverForTheNextGoodOne) {
    const std::vector<std::string> names = {"timed", "older", "session"};
    for (std::size_t broken = 0; broken < names.size(); ++broken) {
        kept.clear();
        for (std::size_t i = 0; i < names.size(); ++i) {
            Keep(names[i], now - 300 * static_cast<std::int64_t>(i + 1),
                 SaveText(static_cast<int>(10 - i), 1.5f));
        }
        std::string& text = kept[names[broken]];
        text[text.size() / 2] ^= 0x01;
        Open("tollivar-preferences 2\nint level 3\n"); // cut off
        const std::size_t expected = broken == 0 ? 1 : 0;
        EXPECT_EQ(store->GetInt("level"), static_cast<int>(10 - expected)) << names[broken] << " damaged";
        ASSERT_EQ(vault->RestorePoints().size(), 2u) << "a damaged point is not offered";
    }
}

TEST_F(VaultTest, WhatIsLeftWhenNoRestorePointReads) {
    std::string checksumOnly = SaveText(5, 77.25f);
    checksumOnly.replace(checksumOnly.find("77.25"), 5, "77.26");
    Keep("timed", now - 60, "garbage");
    Open(checksumOnly);
    EXPECT_EQ(store->GetFloat("money"), 77.26f) << "values used as they stand";
    EXPECT_EQ(backend->KeptAside().size(), 1u) << "and copied aside first";
    EXPECT_NE(vault->TakeRecoveryMessage().value_or("").find("loaded as it is"), std::string::npos);

    Open("tollivar-preferences 2\nfloat money nan\nend 1\n");
    EXPECT_EQ(store->Count(), 0u);
    EXPECT_EQ(backend->KeptAside().size(), 1u);
    EXPECT_NE(vault->TakeRecoveryMessage().value_or("").find("a new game begins"), std::string::npos);

    Open(SaveText(5, 1));
    EXPECT_FALSE(vault->TakeRecoveryMessage().has_value()) << "a good save says nothing";
}

TEST_F(VaultTest, ExportAndImportCarryTheGameToTheLastDigit) {
    Open(VersionOneSave());
    ASSERT_GT(store->Count(), 100u);
    store->SetInt("clockPlaySeconds", 4242); // this device's own
    const std::string exported = vault->ExportString();
    std::vector<PreferenceEntry> expected = store->Entries();
    std::erase_if(expected, [](const PreferenceEntry& e) { return e.key == "clockPlaySeconds"; });

    const std::string before = SaveText(2, 3.0f);
    Open(before);
    store->SetInt("clockPlaySeconds", 17);
    const save::ImportPreview preview = vault->CheckImport(" " + exported + "\n");
    ASSERT_EQ(preview.error, "");
    EXPECT_EQ(preview.summary.level, 6);
    EXPECT_EQ(preview.summary.money, 2244.7422f);
    std::string error;
    ASSERT_TRUE(vault->Import(exported, error)) << error;
    expected.push_back({"clockPlaySeconds", engine::PreferenceKind::Int, 17, 0.0f});
    std::sort(expected.begin(), expected.end(), [](auto& a, auto& b) { return a.key < b.key; });
    EXPECT_TRUE(SameEntries(store->Entries(), expected));
    EXPECT_TRUE(SameEntries(EntriesOf(backend->Stored().value_or("")), expected)) << "written at once";
    // The game it replaced is a restore point.
    const auto points = vault->RestorePoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].reason, "import");
    EXPECT_EQ(points[0].summary.level, 2);
    now += 10;
    ASSERT_TRUE(vault->LoadRestorePoint(0, error)) << error;
    EXPECT_EQ(store->GetInt("level"), 2);
    EXPECT_EQ(store->GetInt("clockPlaySeconds"), 17);
    EXPECT_EQ(vault->RestorePoints()[0].reason, "load") << "and loading one keeps the game before it";
}

TEST_F(VaultTest, ARefusedImportSaysWhatIsWrongAndChangesNothing) {
    Open(SaveText(3, 5.5f));
    const std::string good = vault->ExportString();
    auto exportOf = [](std::string saveText) { return save::MakeExportString(saveText); };
    auto changedAt = [&](std::size_t at) {
        std::string s = good;
        s[at] = s[at] == 'A' ? 'B' : 'A';
        return s;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"empty", "", "does not start with"},
        {"cut after the prefix", good.substr(0, 10), "cut off"},
        {"cut in the middle", good.substr(0, good.size() / 2), "cut off"},
        {"cut before the end marker", good.substr(0, good.size() - 4), "cut off"},
        {"cut inside the end marker", good.substr(0, good.size() - 2), "cut off"},
        {"one character changed", changedAt(40), "checksum does not match"},
        {"a newer format", "TOLLIVAR2" + good.substr(9), "update the game"},
        {"no version", "TOLLIVAR:" + good.substr(10), "version"},
        {"nan", exportOf("tollivar-preferences 1\nfloat money nan\nend 1\n"), "not a finite number"},
        {"a wrong type", exportOf("tollivar-preferences 1\nfloat level 3\nend 1\n"), "\"level\" holds"},
        {"a huge integer", exportOf("tollivar-preferences 1\nint ruby 4294967296\nend 1\n"), "bad int value"},
        {"a huge float", exportOf("tollivar-preferences 1\nfloat money 1e39\nend 1\n"), "bad float value"},
        {"a huge string", std::string(2u << 20, 'A'), "far too long"},
        {"a foreign text", "Hello, here is my save!", "does not start with"},
        {"a save inside that is cut", exportOf("tollivar-preferences 2\nint level 3\n"), "damaged"},
        {"not base64 inside",
         [] {
             std::string body = "TOLLIVAR1:ab*d";
             return body + ":" + engine::PreferenceChecksum(body) + ":END";
         }(),
         "base64"},
    };
    const std::string storedBefore = backend->Stored().value_or("");
    for (const Case& c : cases) {
        const save::ImportPreview preview = vault->CheckImport(c.text);
        EXPECT_NE(preview.error.find(c.says), std::string::npos) << c.what << ": " << preview.error;
        std::string error;
        EXPECT_FALSE(vault->Import(c.text, error)) << c.what;
        EXPECT_EQ(error, preview.error) << c.what;
    }
    EXPECT_EQ(backend->Stored().value_or(""), storedBefore);
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_TRUE(vault->RestorePoints().empty()) << "no restore point for a refused import";
    // What a newer game may write: unknown keys kept, negative and extreme finite values taken.
    const std::string newerBody =
        "tollivar-preferences 2\nfloat money -3.4028235e+38\nint ruby -2147483648\nint someNewKey 5\nend 3\n";
    const std::string newer =
        exportOf(newerBody + "checksum " + engine::PreferenceChecksum(newerBody) + "\n");
    std::string error;
    ASSERT_TRUE(vault->Import(newer, error)) << error;
    EXPECT_EQ(store->GetInt("someNewKey"), 5);
    EXPECT_EQ(store->GetInt("ruby"), -2147483647 - 1);
}

TEST_F(VaultTest, TimedRestorePointsFollowThePlay) {
    Open(SaveText(1, 0.0f));
    vault->BeginSession();
    auto play = [&](int minutes) {
        for (int i = 0; i < minutes * 60; ++i) {
            store->SetInt("level", store->GetInt("level") + (i % 60 == 0 ? 1 : 0));
            now += 1;
            vault->AddPlayTime(1.0f);
        }
    };
    auto point = [&](const char* name) {
        save::RestorePoint read;
        std::string error;
        EXPECT_TRUE(save::ReadRestorePoint(shelf->Texts()[name], read, error)) << name << ": " << error;
        return read;
    };
    EXPECT_EQ(point("session").entries.size(), 4u);
    play(4);
    EXPECT_FALSE(shelf->Texts().contains("timed"));
    play(1);
    EXPECT_EQ(point("timed").madeAtUnixSeconds, now);
    EXPECT_FALSE(shelf->Texts().contains("older"));
    play(40);
    // The newest is at most 5 minutes old; the older one about 30 minutes of play before it.
    EXPECT_EQ(point("timed").madeAtUnixSeconds, now);
    const std::int64_t gap = point("timed").madeAtUnixSeconds - point("older").madeAtUnixSeconds;
    EXPECT_GE(gap, 30 * 60);
    EXPECT_LE(gap, 35 * 60);
    EXPECT_EQ(point("session").madeAtUnixSeconds, 1767225600) << "the session's start stays";
}

} // namespace
