#include "engine/MemoryPreferenceBackend.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreTestSupport.h"
#include "engine/PreferenceStoreText.h"

#include <gtest/gtest.h>

using engine::MemoryPreferenceBackend;
using engine::PreferenceStore;
using engine::StoreStart;

namespace {

class PreferenceChecksumTest : public prefs_test::QuietLogTest {
protected:
    static std::string GoodText() {
        auto store = PreferenceStore::InMemory();
        store->SetFloat("money", 1616.04f);
        store->SetInt("level", 3);
        store->SetInt("ruby", 12);
        return store->Text();
    }
};

// The text with its last line replaced by the checksum of what stands before it, as a later version
// of the game writes its own saves.
std::string Rechecked(const std::string& text) {
    const std::string body = text.substr(0, text.rfind('\n', text.size() - 2) + 1);
    return body + "checksum " + engine::PreferenceChecksum(body) + "\n";
}

TEST_F(PreferenceChecksumTest, ADamagedTextIsToldFromAGoodOne) {
    const std::string good = GoodText();
    auto replaced = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        StoreStart::Outcome outcome;
        std::size_t keys; // loaded as they stand
    };
    const std::vector<Case> cases = {
        {"as written", good, StoreStart::Outcome::Loaded, 3},
        {"a digit of money changed", replaced("1616.04", "1616.05"), StoreStart::Outcome::ChecksumFailed, 3},
        {"a key renamed", replaced("ruby", "rubz"), StoreStart::Outcome::ChecksumFailed, 3},
        {"the checksum itself changed", replaced("checksum ", "checksum 0").substr(0, good.size() - 1) + "\n",
         StoreStart::Outcome::ChecksumFailed, 3},
        {"the checksum not hex", replaced("checksum ", "checksum Z").substr(0, good.size() - 1) + "\n",
         StoreStart::Outcome::Unreadable, 0},
        {"cut before the checksum line", good.substr(0, good.find("checksum")),
         StoreStart::Outcome::Unreadable, 0},
        {"cut inside the checksum", good.substr(0, good.size() - 5), StoreStart::Outcome::Unreadable, 0},
        {"text after the checksum", good + "int level 4\n", StoreStart::Outcome::Unreadable, 0},
        // A later version's save is not damaged: left where it is for that version, never set aside.
        {"a newer version", Rechecked(replaced("preferences 2", "preferences 3")),
         StoreStart::Outcome::NewerFormat, 0},
        {"the version alone changed", replaced("preferences 2", "preferences 3"),
         StoreStart::Outcome::Unreadable, 0},
        {"version 0", replaced("preferences 2", "preferences 0"), StoreStart::Outcome::Unreadable, 0},
        {"a value no longer a number", replaced("1616.04", "16x6.04"), StoreStart::Outcome::Unreadable, 0},
    };
    for (const Case& c : cases) {
        auto backend = std::make_unique<MemoryPreferenceBackend>(c.text);
        MemoryPreferenceBackend* memory = backend.get();
        PreferenceStore store(std::move(backend));
        EXPECT_EQ(store.Start().outcome, c.outcome) << c.what << ": " << store.Start().problem;
        EXPECT_EQ(store.Count(), c.keys) << c.what;
        const bool damaged =
            c.outcome != StoreStart::Outcome::Loaded && c.outcome != StoreStart::Outcome::NewerFormat;
        // Whatever was damaged is kept as it was before anything replaces it.
        ASSERT_EQ(memory->KeptAside().size(), damaged ? 1u : 0u) << c.what;
        if (damaged) {
            EXPECT_EQ(memory->KeptAside()[0], c.text) << c.what;
            EXPECT_FALSE(store.Start().problem.empty()) << c.what;
        }
    }
}

TEST_F(PreferenceChecksumTest, ValuesLoadedPastAFailedChecksumAreWrittenAgainWithAGoodOne) {
    std::string text = GoodText();
    text.replace(text.find("1616.04"), 7, "1616.05");
    auto backend = std::make_unique<MemoryPreferenceBackend>(text);
    MemoryPreferenceBackend* memory = backend.get();
    PreferenceStore store(std::move(backend));
    EXPECT_EQ(store.GetFloat("money"), 1616.05f);
    ASSERT_TRUE(store.Flush());
    std::vector<engine::PreferenceEntry> entries;
    std::string error;
    EXPECT_TRUE(engine::ParsePreferences(memory->Stored().value_or(""), entries, error)) << error;
    EXPECT_EQ(entries.size(), 3u);
}

TEST_F(PreferenceChecksumTest, ALaterVersionsSaveIsNeverWrittenOver) {
    std::string text = GoodText();
    text.replace(text.find("preferences 2"), 13, "preferences 7");
    text = Rechecked(text);
    auto backend = std::make_unique<MemoryPreferenceBackend>(text);
    MemoryPreferenceBackend* memory = backend.get();
    PreferenceStore store(std::move(backend));
    ASSERT_EQ(store.Start().outcome, StoreStart::Outcome::NewerFormat);
    EXPECT_NE(store.Start().problem.find("format version 7"), std::string::npos) << store.Start().problem;
    store.SetInt("level", 1);
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.LastError().empty());
    EXPECT_EQ(memory->Stored(), text);
    EXPECT_TRUE(memory->KeptAside().empty());
}

TEST_F(PreferenceChecksumTest, AVersionOneSaveLoadsAndIsWrittenAsVersionTwo) {
    const std::string v1 = "tollivar-preferences 1\nint level 3\nfloat money 1616.04\nend 2\n";
    auto backend = std::make_unique<MemoryPreferenceBackend>(v1);
    MemoryPreferenceBackend* memory = backend.get();
    PreferenceStore store(std::move(backend));
    EXPECT_EQ(store.Start().outcome, StoreStart::Outcome::Loaded);
    EXPECT_EQ(store.GetInt("level"), 3);
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(memory->Stored()->starts_with("tollivar-preferences 2\n"));
    EXPECT_NE(memory->Stored()->find("\nchecksum "), std::string::npos);
}

} // namespace
