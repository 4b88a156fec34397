#include "engine/PreferenceStore.h"
#include "engine/MemoryPreferenceBackend.h"
#include "engine/PreferenceStoreTestSupport.h"
#include "engine/PreferenceStoreText.h"

#include <cfloat>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

using engine::AutoFlush;
using engine::MemoryPreferenceBackend;
using engine::PreferenceKind;
using engine::PreferenceStore;
using prefs_test::ErrorLines;

namespace {

// Counts saves; can be told to fail saving or setting aside.
class ScriptedBackend : public engine::PreferenceBackend {
public:
    // Lives outside the backend because the store takes ownership of the backend. The test can
    // flip the failure flags and read the counters while the store is in use.
    struct Shared {
        int saves = 0;
        // Refused attempts are counted apart from saves, so a test can tell a Save that was tried
        // and failed from one that was not tried.
        int failedSaves = 0;
        bool failSave = false;
        bool failSetAside = false;
        int setAsides = 0;
        std::string stored;
        // Kept apart from the text itself: Load decides by this flag, so filling in stored without
        // setting it still reports that nothing is stored.
        bool hasStored = false;
    };
    explicit ScriptedBackend(Shared& sharedIn) : shared(sharedIn) {}

    std::string Describe() const override { return "scripted"; }
    engine::LoadResult Load() override {
        return shared.hasStored ? engine::LoadResult::Loaded(shared.stored)
                                : engine::LoadResult::NothingStored();
    }
    bool Save(std::string_view text, std::string& error) override {
        // Returns before touching stored, so a failed save leaves the earlier text as it was, and
        // the error text is what the flush test expects to find in the log.
        if (shared.failSave) {
            ++shared.failedSaves;
            error = "no space left on device";
            return false;
        }
        ++shared.saves;
        shared.stored = std::string(text);
        shared.hasStored = true;
        return true;
    }
    bool SetAside(std::string& where, std::string& error) override {
        if (shared.failSetAside) {
            error = "permission denied";
            return false;
        }
        ++shared.setAsides;
        // Clearing the flag is enough to make Load report nothing stored; the old text stays in
        // stored until the next successful Save replaces it.
        shared.hasStored = false;
        where = "scripted-aside";
        return true;
    }

private:
    // Held by reference, so the Shared has to be declared before the store that owns this backend
    // and thus be destroyed after it.
    Shared& shared;
};

class PreferenceStoreTest : public prefs_test::QuietLogTest {};

TEST_F(PreferenceStoreTest, EachKeyHasOneKindAndOtherKindsReadTheFallback) {
    auto store = PreferenceStore::InMemory();
    EXPECT_EQ(store->GetInt("level"), 0);
    // Reading with a fallback must not create the key, which the HasKey check below confirms.
    EXPECT_EQ(store->GetInt("level", 7), 7);
    EXPECT_EQ(store->GetFloat("money", 2.5f), 2.5f);
    EXPECT_FALSE(store->HasKey("level"));

    store->SetInt("level", 3);
    store->SetFloat("money", 1616.04f);
    EXPECT_EQ(store->GetInt("level"), 3);
    // The key holds int 3, yet the float read gives the fallback -1 and not 3.0: kinds are not
    // converted into one another.
    EXPECT_EQ(store->GetFloat("level", -1.0f), -1.0f);
    EXPECT_EQ(store->GetFloat("money"), 1616.04f);
    EXPECT_EQ(store->GetInt("money", -1), -1);
    EXPECT_TRUE(store->HasKey("money"));

    // Writing the other kind replaces the key.
    store->SetFloat("level", 4.5f);
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_EQ(store->GetFloat("level"), 4.5f);

    // Keys are exact: no case folding.
    EXPECT_FALSE(store->HasKey("Money"));

    store->DeleteKey("level");
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_TRUE(store->HasKey("money"));
    store->DeleteAll();
    EXPECT_EQ(store->Count(), 0u);
}

TEST_F(PreferenceStoreTest, DirtyOnlyWhenSomethingChanges) {
    auto store = PreferenceStore::InMemory();
    EXPECT_FALSE(store->Dirty());
    store->SetInt("level", 1);
    EXPECT_TRUE(store->Dirty());
    ASSERT_TRUE(store->Flush());
    EXPECT_FALSE(store->Dirty());

    // The game rewrites keys with the values they already hold; that is no change.
    store->SetInt("level", 1);
    // Deleting a key that is not there changes nothing either, so it must not cause a write.
    store->DeleteKey("absent");
    EXPECT_FALSE(store->Dirty());

    store->SetFloat("money", 0.0f);
    ASSERT_TRUE(store->Flush());
    // The two zeros compare equal with ==, so this fails if the store detects changes by comparing
    // floats that way. The flush before it gives a clean starting point.
    store->SetFloat("money", -0.0f);
    EXPECT_TRUE(store->Dirty()) << "-0.0 is a different value from 0.0";
    ASSERT_TRUE(store->Flush());

    // The key holds int 1, so the number stays the same and just the kind differs.
    store->SetFloat("level", 1.0f);
    EXPECT_TRUE(store->Dirty()) << "a change of kind is a change";
    ASSERT_TRUE(store->Flush());
    store->DeleteAll();
    EXPECT_TRUE(store->Dirty());
}

// Infinity is replaced by the largest finite float of the same sign, while nan leaves the key as
// it was, set or unset.
TEST_F(PreferenceStoreTest, FloatsThatAreNotFiniteAreNeverStored) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::optional<float> before; // absent when unset
        float written;
        std::optional<float> after;
        const char* logged;
    };
    const Case cases[] = {
        {"overflow", 3.0e38f, kInf, FLT_MAX, "refused to store inf in \"k\"; it holds 3.4028235e+38"},
        {"negative overflow", -1.0f, -kInf, -FLT_MAX,
         "refused to store -inf in \"k\"; it holds -3.4028235e+38"},
        {"overflow of an unset key", std::nullopt, kInf, FLT_MAX, "it holds 3.4028235e+38"},
        {"nan", 4000.0f, kNan, 4000.0f, "refused to store nan in \"k\"; it keeps float 4000"},
        {"nan in an unset key", std::nullopt, kNan, std::nullopt, "it stays unset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture clears the log once per test, not per row, so without this the count of one
        // error line below would fail from the second row on.
        engine::Log::Clear();
        auto backend = std::make_unique<MemoryPreferenceBackend>();
        // Taken before the move below empties the unique_ptr. The object itself does not move, so
        // the pointer stays good for as long as the store lives.
        MemoryPreferenceBackend* memory = backend.get();
        PreferenceStore store(std::move(backend));
        // Gives the flush something to write even in the row where the nan leaves "k" unset.
        store.SetInt("level", 3);
        if (c.before) {
            store.SetFloat("k", *c.before);
        }
        store.SetFloat("k", c.written);
        EXPECT_EQ(store.HasKey("k"), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(store.GetFloat("k"), *c.after);
        }
        ASSERT_EQ(ErrorLines().size(), 1u);
        EXPECT_NE(ErrorLines()[0].find(c.logged), std::string::npos) << ErrorLines()[0];
        ASSERT_TRUE(store.Flush());
        // Parses the saved text again to show that a refused value leaves nothing behind that the
        // reader would reject, including a clamped FLT_MAX.
        std::vector<engine::PreferenceEntry> reread;
        std::string error;
        EXPECT_TRUE(engine::ParsePreferences(memory->Stored().value_or(""), reread, error)) << error;
    }
}

TEST_F(PreferenceStoreTest, ARefusalIsLoggedOncePerKeyUntilTheKeyIsFiniteAgain) {
    auto store = PreferenceStore::InMemory();
    store->SetInt("ruby", 3);
    // Two hundred refused writes must give two lines, one per key; a game that writes a bad value
    // in each frame would otherwise flood the log.
    for (int frame = 0; frame < 100; ++frame) {
        store->SetFloat("money", std::numeric_limits<float>::infinity());
        store->SetFloat("ruby", std::numeric_limits<float>::quiet_NaN());
    }
    EXPECT_EQ(store->GetInt("ruby"), 3) << "nan leaves a key of the other kind as it was";
    EXPECT_EQ(ErrorLines().size(), 2u);
    // A finite value re-arms the report for "money", so the next infinity adds the third line.
    store->SetFloat("money", 1.0f);
    store->SetFloat("money", std::numeric_limits<float>::infinity());
    EXPECT_EQ(ErrorLines().size(), 3u);
}

TEST_F(PreferenceStoreTest, FlushWritesSortedReadableText) {
    auto backend = std::make_unique<MemoryPreferenceBackend>();
    MemoryPreferenceBackend* memory = backend.get();
    PreferenceStore store(std::move(backend));
    store.SetFloat("money", 1616.04f);
    store.SetInt("level", 3);
    store.SetInt("ruby", -12);
    ASSERT_TRUE(store.Flush());
    ASSERT_TRUE(memory->Stored().has_value());
    const std::string body = "tollivar-preferences 2\n"
                             "int level 3\n"
                             "float money 1616.04\n"
                             "int ruby -12\n"
                             "end 3\n";
    // The checksum is pinned: another hash would make every save written before unreadable.
    EXPECT_EQ(engine::PreferenceChecksum(body), "c0c0c412d3ffa4c4");
    EXPECT_EQ(*memory->Stored(), body + "checksum " + engine::PreferenceChecksum(body) + "\n");

    const auto entries = store.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "level");
    EXPECT_EQ(entries[1].key, "money");
    EXPECT_EQ(entries[1].kind, PreferenceKind::Float);
    EXPECT_EQ(entries[1].ValueText(), "1616.04");
    EXPECT_EQ(entries[2].KindName(), "int");
}

TEST_F(PreferenceStoreTest, FailedFlushLogsAndKeepsTheChangesDirty) {
    ScriptedBackend::Shared shared;
    PreferenceStore store(std::make_unique<ScriptedBackend>(shared));
    store.SetInt("level", 2);
    // Set after the store is built and changed, so the flush is the first call to meet the
    // failure.
    shared.failSave = true;
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.Dirty());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("scripted"), std::string::npos);
    EXPECT_NE(ErrorLines()[0].find("no space left on device"), std::string::npos);

    shared.failSave = false;
    // Needs no new write to the store: the change kept from the failed flush is what gets saved
    // now.
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.Dirty());
    EXPECT_NE(shared.stored.find("int level 2"), std::string::npos);
}

// Saving here would destroy the sole copy of text that a person might still rescue, so the store
// has to refuse until that text has been moved.
TEST_F(PreferenceStoreTest, UnreadableSaveThatCannotBeSetAsideIsNeverSavedOver) {
    ScriptedBackend::Shared shared;
    shared.hasStored = true;
    shared.stored = "tollivar-preferences 1\nint level 9\n"; // no end line
    shared.failSetAside = true;
    PreferenceStore store(std::move(std::make_unique<ScriptedBackend>(shared)));
    EXPECT_EQ(store.Count(), 0u);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("cut off"), std::string::npos);

    store.SetInt("level", 1);
    EXPECT_FALSE(store.Flush());
    // Zero saves shows that the flush gave up before reaching Save, which would have succeeded
    // because failSave is off.
    EXPECT_EQ(shared.saves, 0);
    EXPECT_TRUE(store.Dirty());

    // Once it can be moved aside, the next flush does so and then saves.
    shared.failSetAside = false;
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(shared.setAsides, 1);
    EXPECT_EQ(shared.saves, 1);
}

TEST_F(PreferenceStoreTest, BrokenTextIsKeptAsideAndTheStoreStartsEmpty) {
    const std::string broken = "tollivar-preferences 1\nint level 9\nfloat money banana\nend 2\n";
    auto backend = std::make_unique<MemoryPreferenceBackend>(broken);
    MemoryPreferenceBackend* memory = backend.get();
    PreferenceStore store(std::move(backend));
    EXPECT_EQ(store.Count(), 0u);
    ASSERT_EQ(memory->KeptAside().size(), 1u);
    // The text is kept exactly as it was loaded, including the lines that were readable.
    EXPECT_EQ(memory->KeptAside()[0], broken);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find("line 3"), std::string::npos) << ErrorLines()[0];
}

// An escape is \x and two hex digits for one byte, so a space (0x20) becomes \x20. Spaces and line
// breaks separate the parts of the saved text and the backslash starts an escape, so none of them
// may appear raw in a key. Readable UTF-8 beyond ASCII passes through unchanged.
TEST(PreferenceStoreTextTest, KeysEscapeOnlyWhatAPersonCouldNotRead) {
    struct Case {
        std::string key;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"moneyValuecritical", "moneyValuecritical"},
        {"with space", "with\\x20space"},
        {"back\\slash", "back\\x5Cslash"},
        {"line\nbreak\r", "line\\x0Abreak\\x0D"},
        {"naïve ключ 🎲", "naïve\\x20ключ\\x20🎲"},
        {"\xFF\xC3(", "\\xFF\\xC3("},        // not UTF-8
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"}, // an encoded surrogate is not valid UTF-8 either
        {"", "\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::EscapePreferenceKey(c.key), c.written);
        std::string back;
        // Checks the way back as well: a key that changed between writing and reading would turn
        // into a different preference.
        ASSERT_TRUE(engine::UnescapePreferenceKey(c.written, back)) << c.written;
        EXPECT_EQ(back, c.key);
    }
    std::string ignored;
    // Among the refused forms are an escape with one digit, a backslash not followed by x, digits
    // that are not hex, and a raw byte that is not UTF-8.
    for (const char* bad : {"a\\x4", "a\\q20", "a\\xZZ", "", "\xFF"}) {
        EXPECT_FALSE(engine::UnescapePreferenceKey(bad, ignored)) << bad;
    }
}

// The order of the members matters: store refers to shared and autoFlush to store, and C++ builds
// them top down and destroys them bottom up.
class AutoFlushTest : public prefs_test::QuietLogTest {
protected:
    ScriptedBackend::Shared shared;
    PreferenceStore store{std::make_unique<ScriptedBackend>(shared)};
    AutoFlush autoFlush{store, 5.0f};
};

TEST_F(AutoFlushTest, FlushesOnceTheStoreHasBeenDirtyForTheInterval) {
    for (int i = 0; i < 10; ++i) {
        autoFlush.Tick(1.0f);
    }
    EXPECT_EQ(shared.saves, 0) << "nothing changed, nothing to write";

    store.SetInt("level", 2);
    // Four ticks add up to 4, short of the interval of 5; the fifth tick reaches it and saves.
    for (int i = 0; i < 4; ++i) {
        autoFlush.Tick(1.0f);
    }
    EXPECT_EQ(shared.saves, 0);
    autoFlush.Tick(1.0f);
    EXPECT_EQ(shared.saves, 1);
    EXPECT_FALSE(store.Dirty());

    // Time spent clean does not count towards the next flush.
    for (int i = 0; i < 20; ++i) {
        autoFlush.Tick(1.0f);
    }
    store.SetInt("level", 3);
    // The twenty clean ticks would have passed the interval long ago if they counted. Since they
    // don't, the wait stands at 4 and nothing is saved.
    autoFlush.Tick(4.0f);
    EXPECT_EQ(shared.saves, 1);

    // A game flush point in between restarts the wait from the next frame on.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(shared.saves, 2);
    // This tick finds the store clean, so the 4 already waited are dropped. The next 4 therefore
    // stay short, and the final 1 brings the wait to 5.
    autoFlush.Tick(1.0f / 60.0f);
    store.SetInt("level", 4);
    autoFlush.Tick(4.0f);
    EXPECT_EQ(shared.saves, 2);
    autoFlush.Tick(1.0f);
    EXPECT_EQ(shared.saves, 3);
}

TEST_F(AutoFlushTest, IgnoresBrokenFrameTimes) {
    store.SetInt("level", 2);
    // Added to a running total, nan would spoil it for good, -100 would put the flush far off and
    // infinity would trigger it at once. All three must leave the wait at zero, so that a single
    // tick of 5 is exactly enough.
    autoFlush.Tick(std::numeric_limits<float>::quiet_NaN());
    autoFlush.Tick(-100.0f);
    autoFlush.Tick(std::numeric_limits<float>::infinity());
    EXPECT_EQ(shared.saves, 0);
    autoFlush.Tick(5.0f);
    EXPECT_EQ(shared.saves, 1);
}

TEST_F(AutoFlushTest, NowFlushesOnlyWhenDirty) {
    // With nothing to write, the call reports success without reaching the backend.
    EXPECT_TRUE(autoFlush.Now());
    EXPECT_EQ(shared.saves, 0);
    store.SetFloat("money", 3.0f);
    EXPECT_TRUE(autoFlush.Now());
    EXPECT_EQ(shared.saves, 1);
    EXPECT_FALSE(store.Dirty());
}

TEST_F(AutoFlushTest, AFailedFlushIsRetriedAfterAnotherIntervalNotEveryFrame) {
    store.SetInt("level", 2);
    shared.failSave = true;
    EXPECT_FALSE(autoFlush.Tick(5.0f));
    EXPECT_EQ(shared.failedSaves, 1);
    // Sixty ticks of 1/60 come to about 1, well under the interval, so no second attempt is due.
    // The 4.5 that follows brings the wait to about 5.5 and the retry succeeds.
    for (int i = 0; i < 60; ++i) {
        autoFlush.Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(shared.failedSaves, 1);
    shared.failSave = false;
    autoFlush.Tick(4.5f);
    EXPECT_EQ(shared.saves, 1);
    EXPECT_FALSE(store.Dirty());
}

} // namespace

namespace {

// A flush writer puts its keys in only with a flush the store makes anyway: a store with nothing
// changed writes nothing and calls no writer; a changed one takes the writer's keys in the same
// text. The writer goes with its handle, even after the store.
TEST(PreferenceStoreFlushWriter, RidesAlongWithTheFlushesMadeAnywayAndGoesWithItsHandle) {
    auto backend = std::make_unique<engine::MemoryPreferenceBackend>();
    engine::MemoryPreferenceBackend* memory = backend.get();
    auto store = std::make_unique<PreferenceStore>(std::move(backend));
    int calls = 0;
    std::optional<PreferenceStore::FlushWriter> writer =
        store->AddFlushWriter([&] { store->SetInt("counted", ++calls); });
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(memory->Stored().has_value());
    store->SetInt("level", 2);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(memory->Stored().has_value());
    EXPECT_NE(memory->Stored()->find("int counted 1\n"), std::string::npos);
    EXPECT_FALSE(store->Dirty());
    writer.reset();
    store->SetInt("level", 3);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(calls, 1);
    // A handle that outlives its store lets go of nothing.
    writer = store->AddFlushWriter([] {});
    store.reset();
    writer.reset();
}

} // namespace
