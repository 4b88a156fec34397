// An upgrade row on its own, in a panel whose earlier rows are empty placeholders (a row's place in
// the panel is the level that unlocks it), on an in-memory store.

#include "economy/UpgradeManger.h"

#include "components/LongClickButton.h"
#include "support/SmallScene.h"

namespace {

using engine::GameObject;

struct RowSetup {
    const char* item;
    std::size_t place; // in the panel
    float startingPrice;
    bool isClothes = false;
    bool isBonus = false;
};

class UpgradeRow : public SmallScene {
protected:
    void StartRow(const RowSetup& setup) {
        Start([this, setup](engine::Scene& s) { Build(s, setup); });
    }
    bool Buy() { return button->Press(); }
    std::string Key(const char* prefix) const { return prefix + row->variableName; }
    float FloatOf(const char* prefix) const { return engine::Prefs::GetFloat(Key(prefix)); }
    int IntOf(const char* prefix) const { return engine::Prefs::GetInt(Key(prefix)); }

    UpgradeManger* row = nullptr;
    engine::Button* button = nullptr;
    LongClickButton* hold = nullptr;
    GameObject* icon = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* description = nullptr;
    GameObject* badge = nullptr;
    engine::Image* bar = nullptr;
    Header header{};

private:
    void Build(engine::Scene& s, const RowSetup& setup) {
        header = AddHeader(s);
        GameObject& panel = s.CreateObject("PanelMenu");
        for (std::size_t i = 0; i < setup.place; ++i) {
            panel.AddChild("Before" + std::to_string(i));
        }
        GameObject& o = panel.AddChild(setup.item);
        GameObject& buy = o.AddChild("Buy");
        buy.AddComponent<engine::Image>();
        button = &buy.AddComponent<engine::Button>();
        hold = &buy.AddComponent<LongClickButton>();
        icon = &ImageUnder(buy, "Icon").gameObject();
        priceText = &TextUnder(buy, "Price");
        badge = &o.AddChild("Level");
        TextUnder(*badge, "Text");

        row = &o.AddComponent<UpgradeManger>();
        row->variableName = setup.item;
        row->startingPrice = setup.startingPrice;
        row->isClothes = setup.isClothes;
        row->isBonus = setup.isBonus;
        row->priceText = priceText;
        row->descText = description = &TextUnder(o, "Description");
        row->Title = &TextUnder(o, "Title");
        row->LevelItem = badge;
        row->BarrFill = bar = &ImageUnder(o, "Bar");
        button->onClick.AddListener([this] { row->Upgrade(); });
    }
};

// The ruby items' prices grow by half each level, and are kept as whole rubies.
TEST_F(UpgradeRow, RubyItemCostsWholeRubiesForFiveLevelsThenReadsMax) {
    Store().SetInt("level", 5);
    Store().SetInt("ruby", 10 + 15 + 22 + 33 + 49);
    StartRow({"moneyrain", 0, 10, false, true});
    EXPECT_EQ(priceText->text, "10");
    EXPECT_EQ(description->text, "50 auto tap per second");
    int rubies = Int("ruby");
    for (int price : {10, 15, 22, 33, 49}) {
        SCOPED_TRACE(price);
        ASSERT_TRUE(Buy());
        EXPECT_EQ(rubies - Int("ruby"), price);
        rubies = Int("ruby");
    }
    EXPECT_EQ(Int("ruby"), 0) << "a price equal to the balance is paid";
    EXPECT_EQ(header.ruby->text, "0");
    EXPECT_EQ(IntOf("levelItem"), 5);
    EXPECT_EQ(FloatOf("moneyValue"), 75.0f);
    EXPECT_EQ(FloatOf("priceItem"), 73.0f) << "49 x 1.5 = 73.5, cut to whole rubies";
    EXPECT_EQ(priceText->text, "MAX");
    EXPECT_FALSE(icon->activeSelf());
    EXPECT_FALSE(button->interactable);
    EXPECT_FALSE(hold->interactible);
}

TEST_F(UpgradeRow, ClothesFirstLevelOnlyPutsThemOn) {
    Store().SetInt("level", 5);
    Store().SetFloat("money", 1000);
    StartRow({"shoes", 1, 100, true});
    EXPECT_FALSE(badge->activeSelf()) << "no level yet";
    ASSERT_TRUE(Buy());
    float price = 100;
    price *= 1.056f;
    EXPECT_EQ(IntOf("levelItem"), 1);
    EXPECT_EQ(FloatOf("priceItem"), price);
    EXPECT_EQ(FloatOf("moneyValue"), 75.0f);
    EXPECT_EQ(badge->child(0).GetComponent<engine::Text>()->text, "lvl 1");

    ASSERT_TRUE(Buy());
    EXPECT_EQ(FloatOf("moneyValue"), 112.5f);
    EXPECT_EQ(Float("money"), 1000 - 100 - price);
    EXPECT_EQ(FloatOf("priceItem"), price * 1.056f);
    EXPECT_EQ(Float("achievementStateUpgrade"), 2.0f);
}

// The cost property divides what is paid and shown, not what the wallet must hold.
TEST_F(UpgradeRow, DiscountHalvesThePaymentButNotTheBalanceNeeded) {
    Store().SetInt("level", 1);
    Store().SetFloat("variableValueInfluenceICost", 2);
    Store().SetFloat("money", 60);
    StartRow({"billsvalue", 0, 100});
    EXPECT_EQ(priceText->text, "50");
    EXPECT_FALSE(button->interactable);
    row->Upgrade();
    EXPECT_EQ(Float("money"), 60.0f);
    EXPECT_EQ(IntOf("levelItem"), 0);

    Store().SetFloat("money", 100);
    row->Refresh();
    EXPECT_TRUE(button->interactable);
    ASSERT_TRUE(Buy());
    EXPECT_EQ(Float("money"), 50.0f);
    EXPECT_EQ(header.money->text, "50");
    EXPECT_EQ(Float("achievementStateDenomination"), 1.0f);
    EXPECT_EQ(priceText->text, "55") << "half of the next price, 110";
}

TEST_F(UpgradeRow, RowAboveThePlayersLevelStaysHiddenAtItsFirstValue) {
    Store().SetInt("level", 2);
    Store().SetFloat("moneyValuenbrbills", 7);
    StartRow({"nbrbills", 3, 100});
    EXPECT_FALSE(row->gameObject().activeSelf());
    EXPECT_EQ(Int("nbrbills"), 0);
    row->Refresh();
    EXPECT_EQ(FloatOf("moneyValue"), 1.0f);

    Store().SetInt("level", 3);
    row->Refresh();
    EXPECT_TRUE(row->gameObject().activeSelf());
    EXPECT_EQ(Int("nbrbills"), 1);
}

TEST_F(UpgradeRow, EveryTwentyFifthLevelMovesTheItemUpAClass) {
    Store().SetInt("level", 1);
    Store().SetFloat("money", 1e6f);
    Store().SetInt("nbrbills", 1);
    Store().SetInt("levelItemnbrbills", 25);
    Store().SetFloat("priceItemnbrbills", 500);
    Store().SetFloat("moneyValuenbrbills", 5.8f);
    StartRow({"nbrbills", 0, 100});
    EXPECT_EQ(static_cast<float>(bar->fillAmount), 1.0f);
    engine::Log::Clear();

    ASSERT_TRUE(Buy());
    EXPECT_EQ(Int("nbrbills"), 2);
    EXPECT_EQ(static_cast<float>(bar->fillAmount), 0.04f);
    bool logged = false;
    for (const engine::LogLine& line : engine::Log::Lines()) {
        logged = logged || line.text.find("Upgarde General Class Level") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// The critical chance jumps to a higher tier at each class up, whatever it was; between class
// ups a level adds its step.
TEST_F(UpgradeRow, CriticalTiersAtEachClassUp) {
    const struct {
        int levelBefore;
        int classBefore;
        float value;
        int multN;
    } tiers[] = {{25, 1, 0.10f, 5}, {26, 2, 0.10f + 0.002f, 3}, {50, 2, 0.14f, 7}, {75, 3, 0.15f, 9}};
    for (const auto& t : tiers) {
        SCOPED_TRACE(t.levelBefore);
        Store().DeleteAll();
        Store().SetInt("level", 1);
        Store().SetFloat("money", 1e9f);
        Store().SetInt("critical", t.classBefore);
        Store().SetInt("multN", 3);
        Store().SetInt("levelItemcritical", t.levelBefore);
        Store().SetFloat("priceItemcritical", 100);
        Store().SetFloat("moneyValuecritical", 0.10f);
        StartRow({"critical", 0, 100});
        ASSERT_TRUE(Buy());
        EXPECT_EQ(FloatOf("moneyValue"), t.value);
        EXPECT_EQ(Int("multN"), t.multN);
    }
}

} // namespace
