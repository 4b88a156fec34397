// The boosters on the real scene, started by tapping their buttons: what the scenario runner
// cannot see (the camera's shake, the sky's day and night, where the rain throws, the bills gun's
// effect) is checked here; stock, countdowns and durations are in tests/scenarios/boosters_*.scn.
#include "GameFixture.h"

#include "core/Clicker.h"
#include "core/LevelManager.h"
#include "economy/BonusManager.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <set>

using engine::Prefs;

namespace {

constexpr float kDay = 1.42f, kNight = 0.42f;

class BoostersTest : public GameFixture {
protected:
    // Past the tutorial, with stock of every booster and slow rain unless a test says otherwise.
    void StartWithStock(const std::function<void()>& seed = {}) {
        Start([&] {
            Prefs::SetInt("tutoUI", 10);
            Prefs::SetInt("tuto", 2);
            for (const char* name : {"moneyRain", "billsGun", "multiplicator"}) {
                Prefs::SetInt(std::string("bonusCount") + name, 3);
            }
            // The strength rows were bought before (class level 1, as after a restart), so their
            // values hold at any level: a row not yet unlocked writes its first value back.
            for (const char* row : {"moneyrain", "billsgun", "multiplicator"}) {
                Prefs::SetInt(row, 1);
            }
            Prefs::SetFloat("moneyValuemoneyrain", 5);
            Prefs::SetFloat("moneyValuebillsgun", 10);
            Prefs::SetFloat("moneyValuemultiplicator", 20);
            if (seed) {
                seed();
            }
        });
        Seconds(1.1f); // the first frame's fade to day has ended
    }

    // A finger pressed and lifted on the middle of a booster button, as a player does.
    void TapButton(const char* name) { Tap(CentreOf((std::string("Canvas/Bonus/") + name).c_str())); }

    std::string CountText(const char* name) {
        return Object((std::string("Canvas/Bonus/") + name + "/Count").c_str())
            .GetComponent<engine::Text>()
            ->text;
    }

    // The thrown values that appear over the next frames, each looked at on the frame it appears
    // (before it starts to rise). They float in their own layer under the other widgets.
    int CountThrows(int frames, const std::function<void(engine::Vector3)>& check = {}) {
        engine::GameObject& canvas = Object("Canvas/FloatingValues");
        std::set<const engine::GameObject*> seen;
        for (std::size_t i = 0; i < canvas.childCount(); ++i) {
            seen.insert(&canvas.child(i));
        }
        int throws = 0;
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            for (std::size_t i = 0; i < canvas.childCount(); ++i) {
                const engine::GameObject& text = canvas.child(i);
                if (text.name() == "FxUI" && seen.insert(&text).second) {
                    ++throws;
                    if (check) {
                        check(text.transform().position());
                    }
                }
            }
        }
        return throws;
    }

    static float Exposure() { return LevelManager::Instance()->cubeMapExposure; }
    static engine::Quaternion CameraTurn() { return engine::Camera::main()->transform().localRotation(); }
};

TEST_F(BoostersTest, TheButtonsAreInTheirOrderEachWithCountAndCover) {
    StartWithStock([] { Prefs::SetInt("bonusCountbillsGun", 0); });
    engine::GameObject& bonus = Object("Canvas/Bonus");
    ASSERT_EQ(bonus.childCount(), 3u);
    const char* names[] = {"moneyRain", "billsGun", "multiplicator"};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject& button = bonus.child(i);
        EXPECT_EQ(button.name(), names[i]);
        ASSERT_GE(button.childCount(), 3u);
        EXPECT_NE(button.child(1).GetComponent<engine::Text>(), nullptr);
        const bool stock = i != 1;
        EXPECT_EQ(button.GetComponent<engine::Button>()->interactable, stock) << names[i];
        EXPECT_EQ(button.child(2).activeSelf(), !stock) << names[i];
    }
    EXPECT_EQ(CountText("billsGun"), "x0");
    TapButton("billsGun");
    EXPECT_FALSE(BonusManager::billsGun);
    EXPECT_FALSE(Prefs::HasKey("achievementStateBillsGunBonus"));
}

TEST_F(BoostersTest, MoneyRainShakesTheCameraForItsTimeAndBringsTheDayBackAfterItsStop) {
    StartWithStock();
    const engine::Quaternion rest = CameraTurn();
    TapButton("moneyRain");
    EXPECT_TRUE(BonusManager::moneyRain);
    EXPECT_EQ(Prefs::GetInt("bonusCountmoneyRain"), 2);
    EXPECT_EQ(Prefs::GetFloat("achievementStateMoneyRainBonus"), 1.0f);
    EXPECT_TRUE(Object("World/Effects/MoneyRain").activeSelf());
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Exposure(), kNight);

    // 10 s from the tap's release: 600 frames, 36 of them gone by now.
    Frames(534);
    bool shook = false;
    for (int i = 0; i < 20; ++i) { // the last third of a second of the rain
        Frames(1);
        shook = shook || !(CameraTurn() == rest);
    }
    EXPECT_TRUE(shook) << "the camera shakes while the rain runs";
    Frames(12);
    EXPECT_FALSE(BonusManager::moneyRain) << "10 s of rain";
    // The shake's last swings settle within a second (its swings are whole frames long).
    Seconds(1);
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_EQ(CameraTurn(), rest) << "the shake ends with the rain";
    }
    Seconds(1.7f);
    EXPECT_FLOAT_EQ(Exposure(), kNight) << "the night stays for the 3 s of the stop";
    EXPECT_TRUE(Object("World/Effects/MoneyRain").activeSelf()) << "its last bills still fall";
    Seconds(0.2f);
    EXPECT_FALSE(Object("World/Effects/MoneyRain").activeSelf());
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Exposure(), kDay);
    EXPECT_EQ(CountText("moneyRain"), "x2");
}

TEST_F(BoostersTest, RainAtSixtyASecondThrowsEveryFrameAndNeverInTheBottomTenth) {
    StartWithStock([] {
        Prefs::SetFloat("moneyValuemoneyrain", 60);
        Prefs::SetInt("level", 2);
        Prefs::SetInt("firstInit", 1);
        Prefs::SetFloat("moneyNeed", 1e9f);
    });
    TapButton("moneyRain"); // the tap throws one bill of its own
    const float before = LevelManager::Instance()->currMoney;
    const int throws = CountThrows(60, [](engine::Vector3 at) {
        EXPECT_GE(at.y, 1920 / 10) << "never in the bottom tenth";
        EXPECT_LT(at.y, 1920);
        EXPECT_GE(at.x, 0);
        EXPECT_LT(at.x, 1080);
        EXPECT_EQ(at.x, std::floor(at.x)) << "at whole pixels";
    });
    EXPECT_EQ(throws, 60) << "one throw a frame";
    // Each rain throw is worth 1 to 4.1 times the base value.
    const float rained = LevelManager::Instance()->currMoney - before;
    EXPECT_GE(rained, 60.0f);
    EXPECT_LE(rained, 60 * 4.1f + 0.01f);
}

TEST_F(BoostersTest, ARainStartedRightAfterAStopKeepsASingleLoop) {
    // 7 a second: a throw every 9 frames, so one is still waiting when the 600 frames are over.
    StartWithStock([] { Prefs::SetFloat("moneyValuemoneyrain", 7); });
    BonusManager& bonus = *BonusManager::Instance();
    bonus.StartBonus("moneyRain");
    while (BonusManager::moneyRain) {
        Frames(1);
    }
    // The stopped rain's next throw is still waiting when a new rain starts (from the shop's redraw
    // of the buttons, say): the new rain throws at its own cadence, not twice as often.
    bonus.StartBonus("moneyRain");
    EXPECT_NEAR(CountThrows(180), 20, 1);
}

TEST_F(BoostersTest, RainDuringABossBattleEndsWithoutTheDayLook) {
    StartWithStock([] {
        Prefs::SetInt("currStep", 9);
        Prefs::SetFloat("moneyNeed", 1e9f);
        Prefs::SetFloat("bossMoneyNeed", 1e9f);
    });
    Seconds(3); // the battle intro
    ASSERT_TRUE(LevelManager::Instance()->isBoss);
    TapButton("moneyRain");
    Seconds(10 + 3 + 1.2f);
    ASSERT_TRUE(LevelManager::Instance()->isBoss);
    EXPECT_FALSE(BonusManager::moneyRain);
    EXPECT_FALSE(Object("World/Effects/MoneyRain").activeSelf());
    EXPECT_FLOAT_EQ(Exposure(), kNight);
}

TEST_F(BoostersTest, OneBoosterStoppingBringsTheDayWhileAnotherRuns) {
    StartWithStock();
    TapButton("multiplicator");
    TapButton("billsGun");
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(Exposure(), kNight);
    Seconds(20); // the multiplicator's 20 s are over; its stop brings the day at once
    EXPECT_FALSE(BonusManager::multiplicator);
    ASSERT_TRUE(BonusManager::billsGun);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(Exposure(), kDay);
    // The bills gun still counts down, and its button takes a restart now that it has stock.
    EXPECT_EQ(CountText("billsGun"), "3s");
    EXPECT_TRUE(Object("Canvas/Bonus/billsGun").GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(CountText("multiplicator"), "x2");
    TapButton("billsGun");
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("bonusCountbillsGun"), 1);
    EXPECT_EQ(CountText("billsGun"), "25s") << "a restart counts from the full time again";
}

TEST_F(BoostersTest, TheBillsGunFiresFromTheHandsOnlyWhileTheScreenIsHeld) {
    StartWithStock();
    TapButton("billsGun");
    engine::GameObject& gun = Object("World/Effects/BillsGun");
    EXPECT_TRUE(gun.activeSelf());
    ASSERT_GE(gun.childCount(), 1u);
    auto* hand = gun.child(0).GetComponent<engine::ParticleSystem>();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->isEmitting()) << "nothing flies until the screen is held";

    const float counted = Clicker::clickCounter;
    engine.input().PointerDown({540, 1000});
    Seconds(1);
    EXPECT_TRUE(hand->isPlaying());
    EXPECT_GT(hand->particles().size(), 10u);
    // 10 bills a second, each on the first frame its wait is over; the press throws one more.
    EXPECT_GE(Clicker::clickCounter - counted, 9);
    EXPECT_LE(Clicker::clickCounter - counted, 11);
    engine.input().PointerUp({540, 1000});
    Seconds(1.5f);
    EXPECT_FALSE(hand->isPlaying()) << "released: the last bills have landed";
    Seconds(25);
    EXPECT_FALSE(gun.activeSelf()) << "hidden at the end of its stop";
}

TEST_F(BoostersTest, TheBillsGunFiresWhenItsRateIsWrittenAfterTheFirstFrame) {
    // A new player: the bills-gun item writes its first value after the money thrower's first frame.
    StartWithStock([] { Prefs::DeleteKey("moneyValuebillsgun"); });
    Prefs::SetFloat("moneyValuebillsgun", 10);
    TapButton("billsGun");
    const float counted = Clicker::clickCounter;
    engine.input().PointerDown({540, 1000});
    Seconds(1);
    engine.input().PointerUp({540, 1000});
    Frames(1);
    EXPECT_GE(Clicker::clickCounter - counted, 9);
}

TEST_F(BoostersTest, TheMultiplicatorThrowsGoldBillsUntilItsStop) {
    StartWithStock([] { Prefs::SetFloat("moneyValuemultiplicator", 2); });
    Clicker& clicker = *Clicker::Instance();
    TapButton("multiplicator");
    EXPECT_TRUE(BonusManager::multiplicator);
    EXPECT_FALSE(Prefs::HasKey("achievementStateMoneyRainBonus"));
    EXPECT_FALSE(Prefs::HasKey("achievementStateBillsGunBonus"));
    engine.input().PointerDown({540, 1000});
    Frames(1);
    engine.input().PointerUp({540, 1000});
    Frames(1);
    EXPECT_EQ(clicker.billMat->mainTexture(), clicker.billTexture[1]);
    EXPECT_NE(Object("Canvas/FloatingValues").Find("MultiplicatorDX"), nullptr);
    Seconds(2.1f);
    EXPECT_FALSE(BonusManager::multiplicator);
    EXPECT_EQ(clicker.billMat->mainTexture(), clicker.billTexture[0]);
}

} // namespace
