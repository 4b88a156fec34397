#pragma once

#include "economy/BulkBuy.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <array>

namespace engine {
class Image;
}

// The upgrade tab's buy-amount switch: three buttons (x1, x10, MAX) of which the chosen one is
// lit. A press keeps the choice in its saved key, and every upgrade row's buy button buys that
// amount from then on. The switch lives beside the rows and takes its own touches.
class BuyAmount : public engine::Component {
public:
    // The backs of the buttons "Buy1", "Buy10" and "BuyMax", in the order of the choices.
    std::array<engine::Image*, 3> backs{};
    engine::Color chosenColor = engine::Color::White();
    engine::Color otherColor = engine::Color::White();

    void Start() override;
    void Choose(BuyChoice choice);

    std::string_view TypeName() const override { return "BuyAmount"; }

private:
    void Show(BuyChoice choice);
};
