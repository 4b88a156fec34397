#pragma once

#include "engine/Component.h"

#include <string>

class UpgradeManger;

namespace engine {
class Text;
}

// The extra line of an upgrade row: what a press buys with the chosen amount, its total price and
// the item's value after it ("+10 lvl for 52.3K: 3.00 bills per tap"). It redraws itself when the
// row, the wallet or the choice change, and writes no key.
class BulkPriceLine : public engine::Component {
public:
    UpgradeManger* row = nullptr;
    engine::Text* text = nullptr;

    void LateUpdate() override;
    // The line for the row as its keys stand now.
    std::string Compose() const;

    std::string_view TypeName() const override { return "BulkPriceLine"; }

private:
    std::string shownFor_; // what the line was drawn for, so it redraws only when that changes
};
