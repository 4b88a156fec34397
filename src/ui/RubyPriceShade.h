#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

class ShopManagert;

namespace engine {
class Image;
class Text;
} // namespace engine

// Dims a shop row's price (and its ruby icon) while the rubies cannot pay it, so the player sees
// which items are within reach. Only the looks change: the button stays pressable, and a press
// without the rubies still does nothing.
class RubyPriceShade : public engine::Component {
public:
    ShopManagert* row = nullptr;
    engine::Text* price = nullptr;
    engine::Image* icon = nullptr;
    engine::Color payable = engine::Color::White();
    engine::Color dimmed = engine::Color::White();

    void LateUpdate() override;
    // Whether the price shows as one the rubies pay (a finished "MAX" row too: nothing is dear).
    bool ShowsPayable() const;

    std::string_view TypeName() const override { return "RubyPriceShade"; }
};
