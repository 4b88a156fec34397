// The booster manager with its three buttons (stock or countdown text, cover) and its two effects,
// on an in-memory store; without the money thrower, the camera or the stage, which it only asks
// for the throws, the shake and the sky.

#include "economy/BonusManager.h"

#include "support/SmallScene.h"

namespace {

using engine::GameObject;

class Boosters : public SmallScene {
protected:
    void SetUp() override {
        SmallScene::SetUp();
        BonusManager::moneyRain = BonusManager::billsGun = BonusManager::multiplicator = false;
    }
    void StartBoosters() {
        Start([this](engine::Scene& s) {
            bonus = &s.CreateObject("BonusManager").AddComponent<BonusManager>();
            bonus->MoneyRain = &s.CreateObject("MoneyRain");
            bonus->MoneyRain->SetActive(false);
            bonus->BillsGun = &s.CreateObject("BillsGun");
            bonus->BillsGun->SetActive(false);
            bonus->Bonus = &s.CreateObject("Bonus");
            for (const char* name : {"moneyRain", "billsGun", "multiplicator"}) {
                GameObject& button = bonus->Bonus->AddChild(name);
                auto& press = button.AddComponent<engine::Button>();
                press.onClick.AddListener([this, name] { bonus->StartBonus(name); });
                ImageUnder(button, "Icon");
                TextUnder(button, "Count");
                button.AddChild("Cover");
            }
        });
    }
    GameObject& ButtonObject(std::size_t i) const { return bonus->Bonus->child(i); }
    engine::Button& Button(std::size_t i) const { return *ButtonObject(i).GetComponent<engine::Button>(); }
    const std::string& Count(std::size_t i) const {
        return ButtonObject(i).child(1).GetComponent<engine::Text>()->text;
    }
    bool Covered(std::size_t i) const { return ButtonObject(i).child(2).activeSelf(); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    BonusManager* bonus = nullptr;
};

TEST_F(Boosters, ButtonsShowTheirStock) {
    Store().SetInt("bonusCountmoneyRain", 3);
    Store().SetInt("bonusCountbillsGun", 0);
    Store().SetInt("bonusCountmultiplicator", 12);
    StartBoosters();
    const struct {
        const char* count;
        bool pressable;
    } shown[] = {{"x3", true}, {"x0", false}, {"x12", true}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Count(i), shown[i].count);
        EXPECT_EQ(Button(i).interactable, shown[i].pressable);
        EXPECT_EQ(Covered(i), !shown[i].pressable);
    }
    EXPECT_FALSE(Button(1).Press());
    bonus->StartBonus("billsGun"); // even called straight, no stock starts nothing
    EXPECT_FALSE(BonusManager::billsGun);
    EXPECT_EQ(Int("bonusCountbillsGun"), 0);
}

// A booster's time: its base, times the piggy bank's factor, times 1.5 with its shop upgrade.
TEST_F(Boosters, EachBoosterRunsItsTime) {
    const struct {
        const char* name;
        float piggyBank; // 0: not bought
        const char* upgrade;
        float seconds;
    } cases[] = {
        {"moneyRain", 0, nullptr, 10},
        {"moneyRain", 2, nullptr, 20},
        {"moneyRain", 0, "pUpgradex2moneyrain", 15},
        {"billsGun", 0, nullptr, 25},
        {"billsGun", 1.5f, "pUpgradex2moneythrow", 56.25f},
        {"multiplicator", 0, nullptr, 24},
        {"multiplicator", 0, "pUpgradex2multiplicator", 36},
        {"multiplicator", 0, "pUpgradex2moneyrain", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + (c.upgrade ? c.upgrade : "") + " x" +
                     std::to_string(c.piggyBank));
        Store().DeleteAll();
        BonusManager::moneyRain = BonusManager::billsGun = BonusManager::multiplicator = false;
        Store().SetInt(std::string("bonusCount") + c.name, 1);
        Store().SetFloat("moneyValuemoneyrain", 50);
        Store().SetFloat("moneyValuemultiplicator", 24);
        if (c.piggyBank > 0) {
            Store().SetFloat("variableValueInfluenceIbonus", c.piggyBank);
        }
        if (c.upgrade) {
            Store().SetInt(c.upgrade, 1);
        }
        StartBoosters();
        bonus->StartBonus(c.name);
        const float seconds = std::string(c.name) == "moneyRain"  ? bonus->durationMoneyRain
                              : std::string(c.name) == "billsGun" ? bonus->durationBillsGun
                                                                  : bonus->durationMultiplicator;
        EXPECT_EQ(seconds, c.seconds);
        EXPECT_EQ(Int((std::string("bonusCount") + c.name).c_str()), 0);
    }
}

// Money rain and the bills gun count toward their achievements; the multiplicator toward none.
TEST_F(Boosters, StartsCountTowardTheirAchievements) {
    Store().SetInt("bonusCountmoneyRain", 2);
    Store().SetInt("bonusCountbillsGun", 2);
    Store().SetInt("bonusCountmultiplicator", 2);
    Store().SetFloat("moneyValuemoneyrain", 50);
    Store().SetFloat("moneyValuemultiplicator", 20);
    StartBoosters();
    bonus->StartBonus("multiplicator");
    EXPECT_FALSE(Has("achievementStateMoneyRainBonus"));
    EXPECT_FALSE(Has("achievementStateBillsGunBonus"));
    bonus->StartBonus("moneyRain");
    bonus->StartBonus("billsGun");
    bonus->StartBonus("billsGun");
    EXPECT_EQ(Float("achievementStateMoneyRainBonus"), 1.0f);
    EXPECT_EQ(Float("achievementStateBillsGunBonus"), 2.0f);
}

TEST_F(Boosters, MoneyRainCountsDownOnItsButtonThenShowsTheStockAgain) {
    Store().SetInt("bonusCountmoneyRain", 3);
    Store().SetFloat("moneyValuemoneyrain", 50);
    StartBoosters();
    ASSERT_TRUE(Button(0).Press());
    EXPECT_TRUE(BonusManager::moneyRain);
    EXPECT_TRUE(bonus->MoneyRain->activeSelf());
    EXPECT_EQ(Int("bonusCountmoneyRain"), 2);
    EXPECT_FALSE(Button(0).interactable) << "a running booster is not started again";

    Seconds(1);
    EXPECT_EQ(Count(0), "9s");
    Seconds(8);
    EXPECT_EQ(Count(0), "1s");
    Seconds(1.25f);
    EXPECT_FALSE(BonusManager::moneyRain);
    Seconds(2.5f);
    EXPECT_TRUE(bonus->MoneyRain->activeSelf()) << "the last bills fall for 3 s";
    EXPECT_NE(Count(0), "x2");
    Seconds(0.75f);
    EXPECT_FALSE(bonus->MoneyRain->activeSelf());
    EXPECT_EQ(Count(0), "x2");
    EXPECT_TRUE(Button(0).interactable);
}

} // namespace
