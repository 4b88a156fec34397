// What each upgrade item is worth, read off the real rows: the value and price a level buys, the
// words the row shows, when a ruby row unlocks, and which items the cup pays out.

#include "GameFixture.h"

#include "economy/UpgradeManger.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Text.h"

#include <string>

using engine::Prefs;

namespace {

class UpgradeRulesTest : public GameFixture {
protected:
    // Past the tutorial, at a level where every row is shown, with plenty to pay with.
    static void RichPlayer(int level) {
        Prefs::SetInt("firstInit", 1);
        Prefs::SetInt("level", level);
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("tutoUpgrade", 1);
        Prefs::SetFloat("money", 1e12f);
        Prefs::SetInt("ruby", 1000000);
    }
    static std::string RowPath(const std::string& item) {
        return "Canvas/MenuDock/Menu/Scroll0/Content/" + item;
    }
    UpgradeManger& Row(const std::string& item) {
        return *Object(RowPath(item).c_str()).GetComponent<UpgradeManger>();
    }
    std::string Description(const std::string& item) {
        return Object((RowPath(item) + "/Description").c_str()).GetComponent<engine::Text>()->text;
    }
};

struct BuyCase {
    const char* item;
    float valueAfterTwo; // "moneyValue" + item after two levels bought
    float priceAfterTwo; // "priceItem" + item
    const char* shown;   // the row's description then
};

// Clothes take their first level to be put on; later levels add the step. Ruby prices are kept in
// whole rubies.
TEST_F(UpgradeRulesTest, TwoLevelsBoughtGiveEachItemItsValuePriceAndWords) {
    const BuyCase cases[] = {
        {"nbrbills", 1 + 0.2f, 350 * 1.1f * 1.1f, "1.20 bills per tap"},
        {"billsvalue", 1 + 0.04f, 700 * 1.1f * 1.1f, "1.04 per bills"},
        {"critical", 0.05f + 0.005f, 50 * 1.1f * 1.1f, "Have 5.5% chance to make x1-3 more money"},
        {"headwear", 30 + 5.0f, 8 * 1.06f * 1.06f, "+35 bills per second from cup"},
        {"shoes", 75 + 37.5f, 3000 * 1.056f * 1.056f, "+113 bills per second from cup"},
        {"accessories", 900 + 600.0f, 60000 * 1.05f * 1.05f, "+1.50K bills per second from cup"},
        {"scepter", 51000 + 3500.0f + 3500.0f, 6000 * 1.045f * 1.045f, "+58K bills per second from cup"},
        {"jump", 93000 + 6000.0f + 6000.0f, 600 * 1.04f * 1.04f, "+105K bills per second from cup"},
        {"moneyrain", 50 + 5.0f + 5.0f, 22, "60 auto tap per second"},
        {"billsgun", 70 + 5.0f + 5.0f, 33, "80 tap per second"},
        {"multiplicator", 20 + 2.0f + 2.0f, 45, "Throw x3 more money during 24s"},
    };
    Start([] { RichPlayer(10); });
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.item);
        Row(c.item).Upgrade();
        Row(c.item).Upgrade();
        EXPECT_EQ(Prefs::GetInt(std::string("levelItem") + c.item), 2);
        EXPECT_EQ(Prefs::GetFloat(std::string("moneyValue") + c.item), c.valueAfterTwo);
        EXPECT_EQ(Prefs::GetFloat(std::string("priceItem") + c.item), c.priceAfterTwo);
        EXPECT_EQ(Description(c.item), c.shown);
    }
}

// After its first class the critical chance grows by less.
TEST_F(UpgradeRulesTest, TheCriticalChanceGrowsByLessAfterItsFirstClass) {
    Start([] {
        RichPlayer(10);
        Prefs::SetInt("critical", 2);
        Prefs::SetInt("levelItemcritical", 30);
        Prefs::SetFloat("priceItemcritical", 100);
        Prefs::SetFloat("moneyValuecritical", 0.1f);
        Prefs::SetInt("multN", 5);
    });
    Row("critical").Upgrade();
    EXPECT_EQ(Prefs::GetFloat("moneyValuecritical"), 0.1f + 0.002f);
    EXPECT_EQ(Description("critical"), "Have 10.2% chance to make x4-6 more money");
}

struct UnlockCase {
    int level;
    int moneyrain, billsgun, multiplicator; // the class levels the rows give themselves
};

TEST_F(UpgradeRulesTest, RubyRowsUnlockAtTheirOwnLevels) {
    const UnlockCase cases[] = {{3, 0, 0, 0}, {4, 1, 0, 0}, {5, 1, 0, 0},
                                {6, 1, 1, 0}, {7, 1, 1, 0}, {8, 1, 1, 1}};
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Engine fresh;
        Prefs::Store().DeleteAll();
        RichPlayer(c.level);
        ASSERT_TRUE(scenes::RegisterGameScenes(fresh));
        ASSERT_TRUE(fresh.LoadScene(scenes::kGameScene));
        fresh.Step(1 / 60.0f);
        EXPECT_EQ(Prefs::GetInt("moneyrain"), c.moneyrain);
        EXPECT_EQ(Prefs::GetInt("billsgun"), c.billsgun);
        EXPECT_EQ(Prefs::GetInt("multiplicator"), c.multiplicator);
    }
}

// The cup pays the summed values of the cup items that have a level (here three of the five; the
// others, and the items that are no cup items, do not count), added in panel order: 1 + 1 + 2^24
// is 2^24 + 2 that way, 2^24 the other way round.
TEST_F(UpgradeRulesTest, TheCupPaysTheFiveCupItemsAddedInPanelOrder) {
    Start([] {
        RichPlayer(10);
        const struct {
            const char* item;
            float value;
        } owned[] = {{"nbrbills", 1000},
                     {"headwear", 1},
                     {"shoes", 1},
                     {"accessories", 16777216},
                     {"moneyrain", 1000}};
        for (const auto& o : owned) {
            Prefs::SetInt(std::string("levelItem") + o.item, 1);
            Prefs::SetInt(o.item, 1);
            Prefs::SetFloat(std::string("moneyValue") + o.item, o.value);
            Prefs::SetFloat(std::string("priceItem") + o.item, 1e30f);
        }
    });
    EXPECT_EQ(Prefs::GetFloat("achievementStateThrow"), 16777218.0f);
}

} // namespace
