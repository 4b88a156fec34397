// The half-price offer on a booster chest row of the shop: the row, its struck-through normal price
// and the ribbon with the time left, following the countdown's saved keys ("offer" ended at 1,
// "timeLeftoffer" its seconds).

#include "economy/OfferPrice.h"

#include "economy/ShopManagert.h"
#include "support/SmallScene.h"

namespace {

using engine::GameObject;

class OfferRow : public SmallScene {
protected:
    void StartRow(int normalPrice) {
        Start([this, normalPrice](engine::Scene& s) {
            GameObject& row = s.CreateObject("BoosterChest");
            GameObject& buy = row.AddChild("Buy");
            button = &buy.AddComponent<engine::Button>();
            ImageUnder(buy, "Icon");
            priceText = &TextUnder(buy, "Price");
            shop = &row.AddComponent<ShopManagert>();
            shop->isChest = shop->isBooster = true;
            shop->rubyNeed = normalPrice;
            button->onClick.AddListener([this] { shop->Buy(*button); });

            offer = &row.AddComponent<OfferPrice>();
            offer->variableName = "offer";
            offer->row = shop;
            offer->normalPrice = normalPrice;
            offer->priceText = priceText;
            offer->WasPrice = &row.AddChild("WasPrice");
            offer->Ribbon = &row.AddChild("Offer");
            offer->timeText = time = &TextUnder(*offer->Ribbon, "Time");
            offer->red = engine::Color::FromBytes(255, 0, 0);
        });
    }

    ShopManagert* shop = nullptr;
    OfferPrice* offer = nullptr;
    engine::Button* button = nullptr;
    engine::Text* priceText = nullptr;
    engine::Text* time = nullptr;
};

// Halves of a ruby are rounded up, so an odd price never drops below half.
TEST(OfferPriceHalved, RoundsHalvesUp) {
    const struct { int price, half; } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {30, 15}, {45, 23}};
    for (const auto& c : cases) {
        EXPECT_EQ(OfferPrice::Halved(c.price), c.half) << c.price;
    }
}

TEST_F(OfferRow, RunningOfferSellsAtHalfPriceWithTheTimeLeft) {
    Store().SetFloat("timeLeftoffer", 3725);
    Store().SetInt("ruby", 23);
    StartRow(45);
    EXPECT_EQ(shop->rubyNeed, 23);
    EXPECT_EQ(priceText->text, "23");
    EXPECT_TRUE(offer->WasPrice->activeSelf());
    EXPECT_TRUE(offer->Ribbon->activeSelf());
    EXPECT_EQ(time->text, "01:02:05");

    ASSERT_TRUE(button->Press());
    EXPECT_EQ(Int("ruby"), 0);
    EXPECT_EQ(Int("bonusCountmoneyRain") + Int("bonusCountbillsGun") + Int("bonusCountmultiplicator"), 1);
}

TEST_F(OfferRow, TheLabelTurnsRedAtSixHoursLeft) {
    Store().SetFloat("timeLeftoffer", 21601);
    StartRow(30);
    EXPECT_NE(time->color, offer->red);
    Store().SetFloat("timeLeftoffer", 21600);
    Frames(1);
    EXPECT_EQ(time->text, "06:00:00");
    EXPECT_EQ(time->color, offer->red);
}

// When the countdown ends (its key set to 1) the row goes back to its normal price for good.
TEST_F(OfferRow, EndedOfferGivesTheNormalPriceBack) {
    Store().SetFloat("timeLeftoffer", 10);
    Store().SetInt("ruby", 20);
    StartRow(30);
    EXPECT_EQ(priceText->text, "15");

    Store().SetInt("offer", 1);
    Frames(1);
    EXPECT_EQ(shop->rubyNeed, 30);
    EXPECT_EQ(priceText->text, "30");
    EXPECT_FALSE(offer->WasPrice->activeSelf());
    EXPECT_FALSE(offer->Ribbon->activeSelf());
    EXPECT_FALSE(offer->enabled());
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(Int("ruby"), 20) << "20 rubies no longer buy the chest";
}

} // namespace
