#pragma once

#include "engine/Component.h"

// Puts the character into one of its dance moves at every dance move the money thrower counts,
// taking the three moves in turn. It only dresses the moves; the streak itself is the thrower's.
class DanceMoves : public engine::Component {
public:
    void Update() override;
    std::string_view TypeName() const override { return "DanceMoves"; }

private:
    int seenSwipeCount = 0;
    int nextMove = 0;
};
