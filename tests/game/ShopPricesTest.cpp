// The shop's prices on the real scene: a price the rubies cannot pay is dimmed, its button stays
// as it was (pressable, and a press does nothing and says nothing), and the price lights up as
// soon as the rubies are there.
#include "GameFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

using engine::Prefs;

namespace {

constexpr const char* kShop = "Canvas/MenuDock/Menu/Scroll1/Content/";

class ShopPricesTest : public GameFixture {
protected:
    engine::Text& Price(const char* row) {
        return *Object((std::string(kShop) + row + "/Buy/Price").c_str()).GetComponent<engine::Text>();
    }
};

TEST_F(ShopPricesTest, APriceTheRubiesCannotPayIsDimmedAndItsButtonLeftAsItWas) {
    Start([] {
        Prefs::SetInt("firstInit", 1);
        Prefs::SetInt("level", 1);
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("tutoUpgrade", 1);
        Prefs::SetInt("ruby", 20);
        Prefs::SetInt("offerBoosterChest", 1); // no offer: the booster chest costs its 10
    });
    Tap(CentreOf("Canvas/MenuButton/Shop"));
    Seconds(1);
    // 20 rubies: the money chest (exactly 20) and the booster chest (10) are payable.
    const engine::Color payable = Price("MoneyChest").color;
    EXPECT_EQ(Price("BoosterChest").color, payable);
    const engine::Color dimmed = Price("x2battle").color;
    EXPECT_LT(dimmed.a, payable.a);
    for (const char* row : {"x2money", "x2moneyrain", "x2moneythrow", "x2multiplicator"}) {
        EXPECT_EQ(Price(row).color, dimmed) << row;
    }
    // The rules' button: still pressable, and a press without the rubies changes nothing.
    auto* buy = Object((std::string(kShop) + "x2battle/Buy").c_str()).GetComponent<engine::Button>();
    EXPECT_TRUE(buy->interactable);
    buy->Press();
    Frames(2);
    EXPECT_EQ(Prefs::GetInt("ruby"), 20);
    EXPECT_FALSE(Prefs::HasKey("pUpgradex2battle"));
    // Rubies enough: lit at once.
    Prefs::SetInt("ruby", 150);
    Frames(1);
    EXPECT_EQ(Price("x2battle").color, payable);
    EXPECT_EQ(Price("x2money").color, dimmed);
}

} // namespace
