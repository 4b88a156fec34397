#include "../game/GameFixture.h"

#include "core/Clicker.h"
#include "core/LevelManager.h"
#include "engine/MemoryPreferenceBackend.h"
#include "engine/PreferenceStore.h"
#include "engine/PreferenceStoreText.h"
#include "save/MemoryRestorePointShelf.h"
#include "save/SaveVault.h"
#include "ui/UIManager.h"

namespace {

// Every text the game hands its backend, in order.
class RecordingBackend : public engine::MemoryPreferenceBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& savedIn) : saved(savedIn) {}
    bool Save(std::string_view text, std::string& error) override {
        saved.emplace_back(text);
        return MemoryPreferenceBackend::Save(text, error);
    }

private:
    std::vector<std::string>& saved;
};

// The real game scene on a store and a vault of the test's own.
class ReplaceGameTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        store = std::make_unique<engine::PreferenceStore>(std::make_unique<RecordingBackend>(saved));
        auto shelfIn = std::make_unique<save::MemoryRestorePointShelf>();
        shelf = shelfIn.get();
        vault = std::make_unique<save::SaveVault>(*store, std::move(shelfIn));
        save::SaveVault::Install(vault.get());
        engine.SetPreferences(store.get());
    }
    void TearDown() override {
        save::SaveVault::Install(nullptr);
        GameFixture::TearDown();
    }

    std::vector<std::string> saved;
    std::unique_ptr<engine::PreferenceStore> store;
    save::MemoryRestorePointShelf* shelf = nullptr;
    std::unique_ptr<save::SaveVault> vault;
};

TEST_F(ReplaceGameTest, AnImportRestartsTheGameSceneFromExactlyTheKeysImported) {
    // The game to import: another player's, at level 12 with an odd wallet.
    auto other = engine::PreferenceStore::InMemory();
    for (const auto& [key, value] :
         {std::pair{"level", 12}, {"firstInit", 1}, {"ruby", 345}, {"influence", 6}}) {
        other->SetInt(key, value);
    }
    other->SetFloat("money", 123456.789f);
    other->SetFloat("moneyValue", 77.5f);
    save::SaveVault otherVault(*other, std::make_unique<save::MemoryRestorePointShelf>());
    const std::string exported = otherVault.ExportString();

    Start();
    Seconds(1);
    const UIManager* before = UIManager::Instance();
    Clicker::clickCounter = 5; // taps of the old game not yet counted for its achievement
    std::string error;
    ASSERT_TRUE(vault->Import(exported, error)) << error;
    EXPECT_EQ(UIManager::Instance(), before) << "the scene runs on until the frame ends";
    const std::size_t savesBefore = saved.size();
    Frames(2);
    EXPECT_NE(UIManager::Instance(), before) << "a new game scene";
    EXPECT_EQ(Clicker::clickCounter, 0) << "which starts as a new launch does";
    ASSERT_GT(saved.size(), savesBefore);
    // What was written before the new scene started is the import, to the last digit.
    EXPECT_EQ(saved[savesBefore], other->Text());
    EXPECT_EQ(store->GetInt("level"), 12);
    EXPECT_EQ(store->GetFloat("money"), 123456.789f);
    // The game it replaced was kept first.
    const auto points = vault->RestorePoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].reason, "import");
    EXPECT_EQ(points[0].summary.level, 1);
}

// A step passed just before the player says yes is on its way (its key is written two seconds
// later): the old scene goes with it, and the game put in its place never gets that step.
TEST_F(ReplaceGameTest, AStepOnItsWayIsNotWrittenIntoTheGameThatReplacesIt) {
    using Replace = std::function<bool(save::SaveVault&, const std::string& exported, std::string& error)>;
    const std::pair<const char*, Replace> ways[] = {
        {"import", [](save::SaveVault& v, const std::string& text,
                      std::string& error) { return v.Import(text, error); }},
        {"restore point", [](save::SaveVault& v, const std::string&, std::string& error) {
             return v.LoadRestorePoint(0, error);
         }}};
    for (const auto& [way, replace] : ways) {
        SCOPED_TRACE(way);
        shelf->Texts().clear();
        Start([&] {
            store->DeleteAll();
            store->SetInt("firstInit", 1);
            store->SetInt("level", 12);
            store->SetFloat("moneyNeed", 1000000);
        });
        const std::string exported = vault->ExportString();
        ASSERT_TRUE(vault->MakeRestorePoint(save::kReasonTimed));
        LevelManager::Instance()->PassStep();
        Seconds(1);
        ASSERT_FALSE(store->HasKey("currStep")) << "the step is still on its way";
        std::string error;
        ASSERT_TRUE(replace(*vault, exported, error)) << error;
        const std::size_t savesBefore = saved.size();
        Seconds(3);
        EXPECT_FALSE(store->HasKey("currStep"));
        for (std::size_t i = savesBefore; i < saved.size(); ++i) {
            EXPECT_EQ(saved[i].find("currStep"), std::string::npos) << "save " << i << ":\n" << saved[i];
        }
        EXPECT_EQ(store->GetInt("level"), 12);
    }
}

TEST_F(ReplaceGameTest, TheRestartForInfluenceKeepsTheRunItGivesUp) {
    Start([&] {
        store->SetInt("firstInit", 1);
        store->SetInt("level", 14);
        store->SetFloat("money", 5000.25f);
    });
    UIManager::Instance()->ResetGameCompletely();
    EXPECT_EQ(store->GetInt("level"), 1);
    const auto points = vault->RestorePoints();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].reason, "restart");
    EXPECT_EQ(points[0].summary.level, 14);
    EXPECT_EQ(points[0].summary.money, 5000.25f);
}

} // namespace

namespace {

struct Online : engine::NetworkBackend {
    engine::Reachability reachability() override { return engine::Reachability::ViaLocalArea; }
};

TEST_F(ReplaceGameTest, OnlyABigOfflineRewardGetsARestorePointBeforeItIsPaid) {
    Start([&] {
        store->SetInt("firstInit", 1);
        store->SetInt("level", 3);
    });
    engine::Network::SetBackend(std::make_shared<Online>());
    for (const auto& [hours, kept] : {std::pair{1.5f, false}, {2.0f, true}}) {
        shelf->Texts().clear();
        store->SetFloat("totalHours", hours);
        UIManager::Instance()->OpenDailyReward();
        const auto points = vault->RestorePoints();
        ASSERT_EQ(points.size(), kept ? 1u : 0u) << hours << " hours";
        if (kept) {
            EXPECT_EQ(points[0].reason, "offline");
        }
    }
}

} // namespace
