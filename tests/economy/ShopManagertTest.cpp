// A shop row on its own: its buy button, price label, burst and (for a booster chest) the chest
// animation with its three booster pictures, on an in-memory store.

#include "economy/ShopManagert.h"

#include "engine/Animator.h"
#include "engine/ParticleSystem.h"
#include "support/SmallScene.h"

#include <array>

namespace {

using engine::GameObject;

enum class Kind { MoneyChest, BoosterChest, Upgrade };

const std::array<const char*, 3> kStockKeys = {"bonusCountmoneyRain", "bonusCountbillsGun",
                                               "bonusCountmultiplicator"};

class ShopRow : public SmallScene {
protected:
    // One row of `kind` costing `price` rubies; an upgrade row sells "x2battle".
    void StartRow(Kind kind, int price) {
        Start([this, kind, price](engine::Scene& s) { Build(s, kind, price); });
    }
    // The row and the game manager, which the chest's waits are put on.
    void StartRowInGame(Kind kind, int price) {
        Start([this, kind, price](engine::Scene& s) {
            AddGameManager(s);
            Build(s, kind, price);
        });
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    bool Buy() { return button->Press(); }
    int Stock() const {
        int sum = 0;
        for (const char* key : kStockKeys) {
            sum += Int(key);
        }
        return sum;
    }
    // The booster pictures the chest shows now.
    std::vector<GameObject*> ShownPictures() const {
        std::vector<GameObject*> shown;
        for (std::size_t i = 0; i < pictures->childCount(); ++i) {
            if (pictures->child(i).activeSelf()) {
                shown.push_back(&pictures->child(i));
            }
        }
        return shown;
    }

    ShopManagert* shop = nullptr;
    engine::Button* button = nullptr;
    GameObject* icon = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* description = nullptr;
    engine::ParticleSystem* burst = nullptr;
    GameObject* spawn = nullptr;
    GameObject* pictures = nullptr;
    Header header{};

private:
    void Build(engine::Scene& s, Kind kind, int price) {
        header = AddHeader(s);
        GameObject& row = s.CreateObject("Row");
        GameObject& buy = row.AddChild("Buy");
        button = &buy.AddComponent<engine::Button>();
        icon = &ImageUnder(buy, "Icon").gameObject();
        priceText = &TextUnder(buy, "Price");
        priceText->text = std::to_string(price);
        description = &TextUnder(row, "Description");
        burst = &row.AddChild("UIFx").AddChild("Burst").AddComponent<engine::ParticleSystem>();
        burst->playOnAwake = false;
        burst->loop = false;

        shop = &row.AddComponent<ShopManagert>();
        shop->rubyNeed = price;
        shop->isChest = kind != Kind::Upgrade;
        shop->isBooster = kind == Kind::BoosterChest;
        shop->pUpgrade = kind == Kind::Upgrade;
        shop->variableName = kind == Kind::Upgrade ? "x2battle" : "";
        shop->descText = description;
        if (kind == Kind::BoosterChest) {
            shop->BonusSpawn = &BuildSpawn(s);
        }
        button->onClick.AddListener([this] { shop->Buy(*button); });
    }

    GameObject& BuildSpawn(engine::Scene& s) {
        spawn = &s.CreateObject("BonusSpawn");
        auto& animator = spawn->AddComponent<engine::Animator>();
        animator.AddState("Idle", 0, true);
        animator.AddState("BonusSpawn", 3, false);
        spawn->AddChild("Chest");
        pictures = &spawn->AddChild("Boosters");
        for (const char* name : {"moneyRain", "billsGun", "multiplicator"}) {
            GameObject& picture = pictures->AddChild(name);
            ImageUnder(picture, "Icon");
            TextUnder(picture, "Amount").text = "+?";
            picture.SetActive(false);
        }
        spawn->SetActive(false);
        return *spawn;
    }
};

TEST_F(ShopRow, MoneyChestPaysFiveBossRewardsStraightIntoTheWallet) {
    Store().SetFloat("gainBoss", 4000);
    Store().SetFloat("money", 50);
    Store().SetInt("ruby", 10);
    Store().SetFloat("achievementStateChest", 3);
    Store().SetInt("pUpgradex2money", 1); // doubles what the game manager pays, not this
    StartRow(Kind::MoneyChest, 10);
    EXPECT_EQ(description->text, "Get 20K money at once!");

    ASSERT_TRUE(Buy());
    EXPECT_EQ(Float("money"), 20050.0f);
    EXPECT_EQ(Int("ruby"), 0) << "exactly the price buys the row";
    EXPECT_EQ(Float("achievementStateChest"), 4.0f);
    EXPECT_EQ(header.money->text, "20.05K");
    EXPECT_EQ(header.ruby->text, "0");
    EXPECT_FALSE(Store().Dirty()) << "a buy is flushed at once";
    EXPECT_TRUE(burst->isPlaying());
}

// The amount follows the boss reward as it was when the row last worked it out: its first frame
// or its last buy.
TEST_F(ShopRow, MoneyChestWorksItsAmountOutAgainOnlyAfterABuy) {
    Store().SetFloat("gainBoss", 100);
    Store().SetInt("ruby", 20);
    StartRow(Kind::MoneyChest, 5);
    Store().SetFloat("gainBoss", 1000);
    Frames(2);
    EXPECT_EQ(description->text, "Get 500 money at once!");

    ASSERT_TRUE(Buy());
    EXPECT_EQ(Float("money"), 500.0f);
    EXPECT_EQ(description->text, "Get 5K money at once!");
    ASSERT_TRUE(Buy());
    EXPECT_EQ(Float("money"), 5500.0f);
}

TEST_F(ShopRow, TooFewRubiesChangeNothing) {
    for (Kind kind : {Kind::MoneyChest, Kind::BoosterChest, Kind::Upgrade}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Store().DeleteAll();
        Store().SetFloat("gainBoss", 4000);
        Store().SetFloat("money", 50);
        Store().SetInt("ruby", 9);
        StartRow(kind, 10);
        ASSERT_TRUE(Store().Flush());

        ASSERT_TRUE(Buy());
        EXPECT_EQ(Int("ruby"), 9);
        EXPECT_EQ(Float("money"), 50.0f);
        EXPECT_EQ(Stock(), 0);
        EXPECT_FALSE(Has("pUpgradex2battle"));
        EXPECT_FALSE(Has("achievementStateChest"));
        EXPECT_FALSE(Store().Dirty()) << "nothing written, nothing to flush";
        EXPECT_TRUE(button->interactable);
        EXPECT_FALSE(burst->isPlaying());
    }
}

TEST_F(ShopRow, PermanentUpgradeIsBoughtOnceAndThenReadsMax) {
    Store().SetInt("ruby", 120);
    StartRow(Kind::Upgrade, 100);
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(priceText->text, "100");

    ASSERT_TRUE(Buy());
    EXPECT_EQ(Int("ruby"), 20);
    EXPECT_EQ(Int("pUpgradex2battle"), 1);
    EXPECT_EQ(header.ruby->text, "20");
    EXPECT_FALSE(Store().Dirty());
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(priceText->text, "MAX");
    EXPECT_FALSE(Buy()) << "a bought upgrade cannot be paid twice";
    EXPECT_EQ(Int("ruby"), 20);
}

TEST_F(ShopRow, PermanentUpgradeBoughtBeforeReadsMaxFromTheFirstFrame) {
    Store().SetInt("ruby", 500);
    Store().SetInt("pUpgradex2battle", 1);
    StartRow(Kind::Upgrade, 100);
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_EQ(priceText->text, "MAX");
}

// The helicopter's chest multiplier, cut to a whole number, is the number of units a chest gives.
TEST_F(ShopRow, BoosterChestGivesTheHelicoptersUnitsOfOneBooster) {
    struct Case {
        const char* name;
        bool withHelicopter;
        float multiplier;
        int units;
        const char* shown;
    } cases[] = {
        {"no helicopter", false, 0, 1, "+1"},
        {"helicopter x2.7", true, 2.7f, 2, "+2"},
        {"helicopter x5", true, 5, 5, "+5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store().DeleteAll();
        Store().SetInt("ruby", 30);
        Store().SetFloat("achievementStateChest", 2);
        if (c.withHelicopter) {
            Store().SetFloat("variableValueInfluenceIchest", c.multiplier);
        }
        StartRow(Kind::BoosterChest, 30);

        ASSERT_TRUE(Buy());
        EXPECT_EQ(Int("ruby"), 0);
        EXPECT_EQ(Stock(), c.units);
        EXPECT_EQ(Float("achievementStateChest"), 2.0f) << "only money chests count";
        EXPECT_TRUE(spawn->activeSelf());
        EXPECT_EQ(spawn->GetComponent<engine::Animator>()->currentState(), "BonusSpawn");
        const std::vector<GameObject*> shown = ShownPictures();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->child(1).GetComponent<engine::Text>()->text, c.shown);
        EXPECT_EQ(Int((std::string("bonusCount") + shown[0]->name()).c_str()), c.units)
            << "the stock of the booster the chest shows";
    }
}

TEST_F(ShopRow, BoosterChestCannotBeOpenedAgainWhileItsAnimationRuns) {
    Store().SetInt("ruby", 100);
    StartRow(Kind::BoosterChest, 30);
    ASSERT_TRUE(Buy());
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(Buy());
    EXPECT_EQ(Int("ruby"), 70);
    EXPECT_EQ(Stock(), 1);
}

// The chest's animation ends and its button comes back 2.5 s after a buy, even when the shop is
// closed (the row hidden) meanwhile.
TEST_F(ShopRow, BoosterChestComesBackAfterItsAnimationEvenWithTheShopClosed) {
    Store().SetInt("ruby", 100);
    StartRowInGame(Kind::BoosterChest, 30);
    ASSERT_TRUE(Buy());
    GameObject& row = shop->gameObject();
    row.SetActive(false);
    Seconds(2.4f);
    EXPECT_TRUE(spawn->activeSelf());
    EXPECT_FALSE(button->interactable);
    Seconds(0.2f);
    EXPECT_FALSE(spawn->activeSelf());
    row.SetActive(true);
    EXPECT_TRUE(button->interactable);
    ASSERT_TRUE(Buy());
    EXPECT_EQ(Int("ruby"), 40);
}

// Each of the three boosters can come out of a chest.
TEST_F(ShopRow, BoosterChestDrawsEveryBooster) {
    Store().SetInt("ruby", 1000);
    StartRow(Kind::BoosterChest, 1);
    for (int i = 0; i < 60; ++i) {
        button->interactable = true; // the wait of the animation is the case above
        ASSERT_TRUE(Buy());
    }
    for (const char* key : kStockKeys) {
        EXPECT_GT(Int(key), 0) << key;
    }
    EXPECT_EQ(Stock(), 60);
}

} // namespace
