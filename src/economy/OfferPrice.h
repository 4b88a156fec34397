#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class ShopManagert;

// A shop row sold at half price while a countdown offer runs. The offer runs while the countdown's
// key (its name) is not 1; the countdown itself (InternetTimer) counts, keeps its time and hides
// its badge on the Shop button when it ends. This piece only follows it on the row: it sets the
// row's price to half the normal one (halves of a ruby rounded up, so an odd price never drops below
// half), shows the normal price struck through and the offer's ribbon with the time left; at the
// end of the offer it gives the row its normal price back and hides the ribbon for good.
//
// The row's tab is hidden most of the time, so the price is set again whenever the row is shown
// (OnEnable) as well as every frame while it is.
class OfferPrice : public engine::Component {
public:
    std::string variableName;
    ShopManagert* row = nullptr;
    int normalPrice = 0;
    // The price on the row's buy button.
    engine::Text* priceText = nullptr;
    // The normal price, struck through, shown during the offer.
    engine::GameObject* WasPrice = nullptr;
    // The offer's title and its time left, over the row.
    engine::GameObject* Ribbon = nullptr;
    engine::Text* timeText = nullptr;
    // The time left turns this colour when the countdown does (six hours left).
    engine::Color red{1, 0, 0, 1};

    // Half a price, halves rounded up.
    static int Halved(int price) { return price / 2 + price % 2; }
    // The countdown has not ended.
    bool Running() const;
    // Sets the row's price and what the row shows from the countdown now.
    void Apply();

    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }
    std::string_view TypeName() const override { return "OfferPrice"; }

private:
    void ShowTimeLeft();

    int shownPrice_ = -1;
    long long shown_ = -1; // the seconds the ribbon shows now
};
