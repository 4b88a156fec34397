// The shop, achievement and property rows on the real scene, played with real touches: what the
// scenario files cannot see (a chest's lot, the colours of stars and buy buttons). Their keys and
// texts are checked in tests/scenarios/shop_*.scn, achievement*.scn and properties*.scn.
#include "GameFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>

using engine::Prefs;

namespace {

// The three prefixes end in a slash so a row's name is appended directly: kShop +
// "BoosterChest/Buy". The spelling of each path, PanelInflueunce included, has to stay that of the
// scene's objects.
constexpr const char* kShop = "Canvas/MenuDock/Menu/Scroll1/Content/";
constexpr const char* kAchievements = "Canvas/MenuDock/Menu/Scroll2/Content/";
constexpr const char* kProperties = "Canvas/MenuDock/Menu/Scroll3/Content/PanelInflueunce/";
// One name serves twice: as the picture under Canvas/BonusSpawn/Boosters and as the end of the
// "bonusCount" key. The order also indexes the counts in the thirty-chest test.
constexpr std::array<const char*, 3> kBoosters = {"moneyRain", "billsGun", "multiplicator"};

class MenuRowsTest : public GameFixture {
protected:
    // The seed runs after the defaults, so a test may overwrite any of them, the level for
    // instance. An empty seed is skipped, since calling an empty std::function would throw.
    void StartPastTheTutorial(const std::function<void()>& seed = {}) {
        Start([&] {
            Prefs::SetInt("firstInit", 1);
            Prefs::SetInt("level", 1);
            Prefs::SetInt("tutoUI", 10);
            Prefs::SetInt("tuto", 2);
            Prefs::SetInt("tutoUpgrade", 1);
            if (seed) {
                seed();
            }
        });
    }
    // Takes a path and hides the fixture's Tap, which takes a point. The press and the release
    // each get a frame of their own, and the centre is read once before the press, so the widget
    // must already stand where it will be touched.
    void Tap(const std::string& path) {
        const engine::ScreenRect r = engine::ScreenRectOf(Object(path.c_str()).transform());
        const engine::Vector2 centre = (r.min + r.max) * 0.5f;
        engine.input().PointerDown(centre);
        Frames(1);
        engine.input().PointerUp(centre);
        Frames(1);
    }
    // The second of waiting lets the panel arrive before the next Tap reads a row's place.
    void OpenTab(const char* button) {
        Tap(std::string("Canvas/MenuButton/") + button);
        Seconds(1);
    }
    int Stock(const char* booster) { return Prefs::GetInt(std::string("bonusCount") + booster); }
};

struct ChestCase {
    float helicopter; // 0: the property is not bought
    // Boosters expected from one chest: the multiplier cut to its whole part, and one when the
    // property is not bought.
    int units;
};

class BoosterChestTest : public MenuRowsTest, public ::testing::WithParamInterface<ChestCase> {};

TEST_P(BoosterChestTest, GivesTheHelicoptersWholeMultiplierOfTheBoosterItShows) {
    const ChestCase c = GetParam();
    StartPastTheTutorial([&] {
        Prefs::SetInt("ruby",
                      5); // the booster chest's price (data/shop.json, 10 before the casual player's tuning)
        Prefs::SetInt("offerBoosterChest", 1);
        if (c.helicopter > 0) {
            Prefs::SetFloat("variableValueInfluenceIchest", c.helicopter);
        }
    });
    OpenTab("Shop");
    Tap(std::string(kShop) + "BoosterChest/Buy");
    EXPECT_EQ(Prefs::GetInt("ruby"), 0);
    int shown = 0;
    for (const char* booster : kBoosters) {
        const engine::GameObject& picture =
            Object((std::string("Canvas/BonusSpawn/Boosters/") + booster).c_str());
        if (!picture.activeSelf()) {
            EXPECT_EQ(Stock(booster), 0) << booster << " is not shown, so not given";
            continue;
        }
        ++shown;
        EXPECT_EQ(Stock(booster), c.units) << booster;
        EXPECT_EQ(picture.child(1).GetComponent<engine::Text>()->text,
                  std::string("+").append(std::to_string(c.units)));
    }
    EXPECT_EQ(shown, 1) << "one picture, the booster given";
}

// 2.7 tells cutting from rounding: it must give 2, where rounding would give 3.
INSTANTIATE_TEST_SUITE_P(Helicopter, BoosterChestTest,
                         ::testing::Values(ChestCase{0, 1}, ChestCase{2.7f, 2}, ChestCase{5, 5}));

TEST_F(MenuRowsTest, EveryBoosterComesOutOfTheChest) {
    std::array<int, 3> given{};
    StartPastTheTutorial([] {
        Prefs::SetInt("ruby", 5 * 30); // thirty booster chests (data/shop.json)
        Prefs::SetInt("offerBoosterChest", 1);
    });
    OpenTab("Shop");
    for (int i = 0; i < 30; ++i) {
        Tap(std::string(kShop) + "BoosterChest/Buy");
        Seconds(2.6f);
    }
    EXPECT_EQ(Prefs::GetInt("ruby"), 0);
    for (std::size_t b = 0; b < kBoosters.size(); ++b) {
        given[b] = Stock(kBoosters[b]);
        EXPECT_GT(given[b], 0) << kBoosters[b];
    }
    EXPECT_EQ(given[0] + given[1] + given[2], 30);
}

struct StarCase {
    int level;
    float counter; // the goal is 1000
    // Stars expected: one for each claimed level, and one more when the counter has reached the
    // goal.
    int lit;
};

class StarsTest : public MenuRowsTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarsTest, LightForTheClaimedLevelsAndTheRewardWaiting) {
    const StarCase c = GetParam();
    StartPastTheTutorial([&] {
        Prefs::SetInt("achievementLevelTap", c.level);
        Prefs::SetFloat("achievementGoalTap", 1000);
        Prefs::SetFloat("achievementStateTap", c.counter);
    });
    OpenTab("Achievements");
    int lit = 0;
    for (int i = 0; i < 5; ++i) {
        const std::string star = std::string(kAchievements) + "Tap/Stars/Star" + std::to_string(i) + "/Light";
        const engine::Color colour = Object(star.c_str()).GetComponent<engine::Image>()->color;
        if (colour == engine::Color::White()) {
            // At a lit star, lit still holds the number lit before it, so a gap fails: with star 0
            // dark and star 1 lit, i is 1 and lit is 0.
            EXPECT_EQ(i, lit) << "stars light from the first on";
            ++lit;
        }
    }
    EXPECT_EQ(lit, c.lit) << "level " << c.level << ", counter " << c.counter;
}

// 999 and 1000 stand on either side of the goal: at level 2 they light 2 and 3 stars. Level 5 with
// a counter of 0 keeps five lit with no reward waiting.
INSTANTIATE_TEST_SUITE_P(Levels, StarsTest,
                         ::testing::Values(StarCase{0, 0, 0}, StarCase{0, 1000, 1}, StarCase{2, 999, 2},
                                           StarCase{2, 1000, 3}, StarCase{4, 5000, 5}, StarCase{5, 0, 5}));

TEST_F(MenuRowsTest, ABuyButtonTakesTheBuyColoursWhenAffordableEvenLockedButOnlyOpenOnesPress) {
    StartPastTheTutorial([] { Prefs::SetInt("influence", 67); });
    OpenTab("Home");
    // Gives the image, shadow and outline colours in that order; the indexes 0, 1 and 2 below rely
    // on it.
    auto colours = [&](const char* row) {
        engine::GameObject& button = Object((std::string(kProperties) + row + "/Buy").c_str());
        const engine::Shadow* shadow = nullptr;
        for (const auto& c : button.components()) {
            auto* s = dynamic_cast<const engine::Shadow*>(c.get());
            // An Outline is a Shadow too, so the cast alone would also match the outline; it is
            // passed over to find the plain shadow.
            if (s && !dynamic_cast<const engine::Outline*>(s)) {
                shadow = s;
            }
        }
        return std::array<engine::Color, 3>{button.GetComponent<engine::Image>()->color, shadow->effectColor,
                                            button.GetComponent<engine::Outline>()->effectColor};
    };
    auto interactable = [&](const char* row) {
        return Object((std::string(kProperties) + row + "/Buy").c_str())
            .GetComponent<engine::Button>()
            ->interactable;
    };
    // 67 influence: the first row (2) and the locked second (10) in the buy colours, the last
    // (500) in its own.
    const auto buy = colours("IMoneyMult");
    // Ibonus is beyond reach at 67, so its colours serve as the reference for a row that cannot be
    // bought.
    const auto own = colours("Ibonus");
    EXPECT_NE(buy[0], own[0]);
    EXPECT_NE(buy[1], own[1]);
    EXPECT_EQ(buy[2], buy[0]) << "the outline goes with the image";
    EXPECT_EQ(own[2], own[0]);
    EXPECT_EQ(colours("IOutOfGame"), buy);
    EXPECT_TRUE(interactable("IMoneyMult"));
    EXPECT_FALSE(interactable("IOutOfGame"));
    // A touch on the locked row must spend nothing and raise no level, although its price of 10 is
    // covered.
    Tap(std::string(kProperties) + "IOutOfGame/Buy");
    EXPECT_EQ(Prefs::GetInt("influence"), 67);
    EXPECT_EQ(Prefs::GetInt("influenceLevelIOutOfGame"), 0);
    // Bought to its last level (2 + 15 + 40), a row is back in its own colours though 10 are left.
    for (int i = 0; i < 3; ++i) {
        // The three prices add up to 57, which leaves the 10 that the second row costs.
        Tap(std::string(kProperties) + "IMoneyMult/Buy");
    }
    EXPECT_EQ(Prefs::GetInt("influenceLevelIMoneyMult"), 3);
    EXPECT_EQ(Prefs::GetInt("influence"), 10);
    EXPECT_EQ(colours("IMoneyMult"), own);
    EXPECT_FALSE(interactable("IMoneyMult"));
    EXPECT_EQ(colours("IOutOfGame"), buy) << "unlocked, and exactly affordable";
    EXPECT_TRUE(interactable("IOutOfGame"));
    EXPECT_EQ(colours("ICritical"), own) << "20 is not affordable with 10";
}

} // namespace
