// Buying in bulk on the real scene: a press with x10 or MAX must leave every saved key exactly as
// the same run of single presses leaves it, and the row's extra line must price what the press
// then buys.
#include "GameFixture.h"

#include "components/LongClickButton.h"
#include "economy/BulkBuy.h"
#include "economy/LevelsPlan.h"
#include "economy/UpgradeManger.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <map>
#include <string>

using engine::Prefs;

namespace {

constexpr const char* kRows = "Canvas/MenuDock/Menu/Scroll0/Content/";

struct BulkCase {
    const char* what;
    const char* item;
    BuyChoice choice;
    std::function<void()> seed;
    int levels; // what the press buys
};

void PrintTo(const BulkCase& c, std::ostream* os) {
    *os << c.what;
}

class BulkBuyTest : public GameFixture, public ::testing::WithParamInterface<BulkCase> {
protected:
    // A run from the same keys: the scene started, the upgrade tab opened.
    void StartAt(const BulkCase& c) {
        Prefs::Store().DeleteAll();
        engine::Random::InitState(7);
        Start([&] {
            Prefs::SetInt("firstInit", 1);
            Prefs::SetInt("tutoUI", 10);
            Prefs::SetInt("tuto", 2);
            Prefs::SetInt("tutoUpgrade", 1);
            Prefs::SetInt("level", 8);
            c.seed();
        });
        Tap(CentreOf("Canvas/MenuButton/Upgrade"));
        Seconds(1);
    }
    engine::GameObject& Buy(const char* item) { return Object((std::string(kRows) + item + "/Buy").c_str()); }
    bool Pressable(const char* item) { return Buy(item).GetComponent<LongClickButton>()->interactible; }
    // A press as the scenario runner makes one: down, a frame, up, a frame.
    void Press(const char* item) {
        auto* hold = Buy(item).GetComponent<LongClickButton>();
        hold->OnPointerDown({});
        Frames(1);
        hold->OnPointerUp({});
        Frames(1);
    }
    std::map<std::string, std::string> Keys() {
        std::map<std::string, std::string> keys;
        for (const engine::PreferenceEntry& e : Prefs::Store().Entries()) {
            // The choice itself, and the play time, which counts the frames each way took.
            if (e.key != "buyAmount" && e.key != "statsSecondsPlayed") {
                keys[e.key] = std::string(e.KindName()) + " " + e.ValueText();
            }
        }
        return keys;
    }
};

TEST_P(BulkBuyTest, OnePressLeavesEveryKeyAsTheSingleOnesDo) {
    const BulkCase& c = GetParam();
    const int most = MostLevels(c.choice);
    // Single presses, one after the other, while the button takes them.
    StartAt(c);
    int singles = 0;
    while (singles < most && Pressable(c.item)) {
        Press(c.item);
        ++singles;
    }
    ASSERT_EQ(singles, c.levels);
    const std::map<std::string, std::string> bySingles = Keys();

    StartAt(c);
    Tap(CentreOf(
        (std::string(kRows) + "Header/BuyAmount/" + (c.choice == BuyChoice::Ten ? "Buy10" : "BuyMax"))
            .c_str()));
    EXPECT_EQ(ChosenBuyAmount(), c.choice);
    auto& row = *Object((std::string(kRows) + c.item).c_str()).GetComponent<UpgradeManger>();
    const LevelsPlan plan = PlanLevels(row, most, true);
    Press(c.item);
    // As many frames as the single presses took (the switch's tap and this press took four).
    Frames(2 * singles - 4);
    const std::map<std::string, std::string> byBulk = Keys();
    for (const auto& [key, value] : bySingles) {
        EXPECT_EQ(byBulk.count(key) ? byBulk.at(key) : "absent", value) << key;
    }
    for (const auto& [key, value] : byBulk) {
        EXPECT_TRUE(bySingles.count(key)) << key << " only after the bulk press";
    }
    // The row's line priced exactly this run.
    EXPECT_EQ(plan.levels, c.levels);
    EXPECT_EQ(plan.valueAfter, Prefs::GetFloat(std::string("moneyValue") + c.item));
}

// The choice kept from an earlier game lights its button and holds for presses, and a button held
// repeats the whole amount.
TEST_F(BulkBuyTest, TheKeptChoiceBuysAndAHeldButtonRepeatsIt) {
    StartAt({"kept", "nbrbills", BuyChoice::Ten,
             [] {
                 Prefs::SetFloat("money", 1e9f);
                 Prefs::SetInt("buyAmount", 1);
             },
             0});
    const std::string header = std::string(kRows) + "Header/BuyAmount/";
    const engine::Color lit = Object((header + "Buy10").c_str()).GetComponent<engine::Image>()->color;
    EXPECT_NE(lit, Object((header + "Buy1").c_str()).GetComponent<engine::Image>()->color);
    EXPECT_NE(lit, Object((header + "BuyMax").c_str()).GetComponent<engine::Image>()->color);
    Press("nbrbills");
    EXPECT_EQ(Prefs::GetInt("levelItemnbrbills"), 10);
    auto* hold = Buy("nbrbills").GetComponent<LongClickButton>();
    hold->OnPointerDown({});
    Seconds(0.6f);
    hold->OnPointerUp({});
    const int held = Prefs::GetInt("levelItemnbrbills");
    EXPECT_GT(held, 20);
    EXPECT_EQ(held % 10, 0) << "every repeat buys ten";
}

// Money cases stay off the cup's items: the cup pays by the second, between single presses.
INSTANTIATE_TEST_SUITE_P(
    Rows, BulkBuyTest,
    ::testing::Values(
        BulkCase{"TenOfMany", "nbrbills", BuyChoice::Ten, [] { Prefs::SetFloat("money", 1e6f); }, 10},
        BulkCase{"TenOfFewer", "nbrbills", BuyChoice::Ten, [] { Prefs::SetFloat("money", 2000); }, 4},
        BulkCase{"MaxWithTheDiscount", "billsvalue", BuyChoice::Max,
                 [] {
                     Prefs::SetFloat("money", 20000);
                     Prefs::SetFloat("variableValueInfluenceICost", 2);
                 },
                 19},
        BulkCase{"MaxOverAClassUp", "critical", BuyChoice::Max,
                 [] {
                     Prefs::SetFloat("money", 5e4f);
                     Prefs::SetInt("critical", 1);
                     Prefs::SetInt("levelItemcritical", 22);
                     Prefs::SetFloat("priceItemcritical", 8000);
                     Prefs::SetFloat("moneyValuecritical", 0.16f);
                 },
                 5},
        BulkCase{"MaxRubiesToTheLast", "moneyrain", BuyChoice::Max, [] { Prefs::SetInt("ruby", 500); }, 5},
        BulkCase{"TenRubiesAsFarAsTheyGo", "billsgun", BuyChoice::Ten, [] { Prefs::SetInt("ruby", 80); }, 3}),
    [](const ::testing::TestParamInfo<BulkCase>& shown) { return std::string(shown.param.what); });

} // namespace
