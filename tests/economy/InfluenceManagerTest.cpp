// A panel of three property rows on their own (the small mansion, the luxury car, the girls), each
// with its buy button, texts, badges and object, on an in-memory store.

#include "economy/InfluenceManager.h"

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Shadow.h"
#include "support/SmallScene.h"

#include <array>

namespace {

using engine::Color;
using engine::GameObject;

const Color kOwn = Color::FromBytes(90, 90, 90);
const Color kOwnShadow = Color::FromBytes(20, 20, 20);
const Color kBuy = Color::FromBytes(40, 200, 60);
const Color kBuyShadow = Color::FromBytes(10, 90, 20);

struct PropertyRow {
    InfluenceManager* property = nullptr;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    engine::Shadow* shadow = nullptr;
    GameObject* icon = nullptr;
    engine::Text* price = nullptr;
    engine::Text* progress = nullptr;
    engine::Text* description = nullptr;
    GameObject* badge = nullptr;
    GameObject* object = nullptr;
};

class InfluencePanel : public SmallScene {
protected:
    void StartPanel() {
        Start([this](engine::Scene& s) {
            header = AddHeader(s);
            GameObject& panel = s.CreateObject("PanelInflueunce");
            const std::array<const char*, 3> names = {"IMoneyMult", "IBillsValue", "Iinfluence"};
            for (std::size_t i = 0; i < names.size(); ++i) {
                rows[i] = BuildRow(s, panel, names[i]);
            }
        });
    }
    bool Buy(std::size_t row) { return rows[row].button->Press(); }

    std::array<PropertyRow, 3> rows;
    Header header{};

private:
    static PropertyRow BuildRow(engine::Scene& s, GameObject& panel, const std::string& name) {
        PropertyRow r;
        GameObject& o = panel.AddChild(name);
        GameObject& buy = o.AddChild("Buy");
        r.image = &buy.AddComponent<engine::Image>();
        r.image->color = kOwn;
        r.shadow = &buy.AddComponent<engine::Shadow>();
        r.shadow->effectColor = kOwnShadow;
        buy.AddComponent<engine::Outline>();
        buy.AddComponent<engine::HorizontalLayoutGroup>();
        r.button = &buy.AddComponent<engine::Button>();
        r.icon = &ImageUnder(buy, "Icon").gameObject();
        r.price = &TextUnder(buy, "Price");
        r.badge = &o.AddChild("New");
        r.object = &s.CreateObject(name + "Object");
        r.object->SetActive(false);

        r.property = &o.AddComponent<InfluenceManager>();
        InfluenceManager& p = *r.property;
        p.variableName = name;
        p.VariableValueInfluence = {0, 1.5f, 2, 4};
        p.Price = {10, 20, 40};
        p.BuyColor = {kBuy, kBuyShadow};
        p.PriceText = r.price;
        p.ProgressText = r.progress = &TextUnder(o, "Progress");
        p.descText = r.description = &TextUnder(o, "Description");
        p.Titre = &TextUnder(o, "Title");
        p.BarrFill = &ImageUnder(o, "Bar");
        p.New = r.badge;
        p.InfluenceObject = r.object;
        r.button->onClick.AddListener([&p] { p.Buy(); });
        return r;
    }
};

TEST_F(InfluencePanel, FreshStoreSeedsEveryRowAndLocksAllButTheFirst) {
    StartPanel();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string name = rows[i].property->variableName;
        EXPECT_EQ(engine::Prefs::GetInt("influencePrice" + name), 10);
        EXPECT_EQ(engine::Prefs::GetFloat("variableValueInfluence" + name), 0.0f);
        EXPECT_TRUE(rows[i].badge->activeSelf());
        EXPECT_FALSE(rows[i].object->activeSelf());
        EXPECT_FALSE(rows[i].button->interactable);
        EXPECT_EQ(rows[i].price->text, i == 0 ? "10" : "LOCKED");
    }
    EXPECT_EQ(rows[0].description->text, "More money thrown away x0");
    EXPECT_EQ(rows[0].progress->text, "x1.5");
}

TEST_F(InfluencePanel, BuyingTheFirstLevelUnlocksTheNextRowAtOnce) {
    Store().SetInt("influence", 25);
    StartPanel();
    ASSERT_TRUE(Buy(0));
    EXPECT_EQ(Int("influence"), 15);
    EXPECT_EQ(header.influence->text, "15");
    EXPECT_EQ(Int("influenceLevelIMoneyMult"), 1);
    EXPECT_EQ(Float("variableValueInfluenceIMoneyMult"), 1.5f);
    EXPECT_EQ(Int("influencePriceIMoneyMult"), 20);
    EXPECT_TRUE(rows[0].object->activeSelf());
    EXPECT_FALSE(rows[0].badge->activeSelf());
    EXPECT_EQ(rows[0].description->text, "More money thrown away x1.5");

    EXPECT_EQ(rows[1].price->text, "10");
    EXPECT_TRUE(rows[1].button->interactable);
    EXPECT_TRUE(rows[1].icon->activeSelf());
    EXPECT_EQ(rows[2].price->text, "LOCKED");
}

TEST_F(InfluencePanel, ThirdLevelStoresTheLastMultiplierAndReadsMax) {
    Store().SetInt("influence", 100); // enough for more: a finished row is drawn in its own colours
    Store().SetInt("influenceLevelIMoneyMult", 2);
    Store().SetInt("influencePriceIMoneyMult", 40);
    Store().SetFloat("variableValueInfluenceIMoneyMult", 2);
    StartPanel();
    EXPECT_EQ(rows[0].progress->text, "x4");
    ASSERT_TRUE(Buy(0));
    EXPECT_EQ(Int("influence"), 60);
    EXPECT_EQ(Int("influenceLevelIMoneyMult"), 3);
    EXPECT_EQ(Float("variableValueInfluenceIMoneyMult"), 4.0f);
    EXPECT_EQ(Int("influencePriceIMoneyMult"), 40) << "the last price stays";
    EXPECT_EQ(rows[0].price->text, "MAX");
    EXPECT_FALSE(rows[0].button->interactable);
    EXPECT_FALSE(rows[0].icon->activeSelf());
    EXPECT_EQ(rows[0].image->color, kOwn);

    Store().SetInt("influence", 1000);
    EXPECT_FALSE(Buy(0));
    rows[0].property->Buy(); // even called straight, a finished property sells nothing
    EXPECT_EQ(Int("influence"), 1000);
    EXPECT_EQ(Int("influenceLevelIMoneyMult"), 3);
}

// What the player can pay is drawn in the buy colours, a locked row too, but only an unlocked row
// can be pressed.
TEST_F(InfluencePanel, AffordableRowsShowTheBuyColours) {
    Store().SetInt("influence", 10);
    StartPanel();
    EXPECT_TRUE(rows[0].button->interactable);
    EXPECT_EQ(rows[0].image->color, kBuy);
    EXPECT_EQ(rows[0].shadow->effectColor, kBuyShadow);
    EXPECT_EQ(rows[1].image->color, kBuy);
    EXPECT_FALSE(rows[1].button->interactable);

    Store().SetInt("influence", 9);
    rows[0].property->Refresh(false);
    EXPECT_FALSE(rows[0].button->interactable);
    EXPECT_EQ(rows[0].image->color, kOwn);
    EXPECT_EQ(rows[0].shadow->effectColor, kOwnShadow);
    rows[0].property->Buy();
    EXPECT_EQ(Int("influence"), 9);
    EXPECT_EQ(Int("influenceLevelIMoneyMult"), 0);
}

} // namespace
