#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

// Moves a widget out by `offset` (reference pixels) from where it was placed and back again, softly,
// `cyclesPerSecond` times a second: the tutorial's hands tapping, swiping and pointing with it.
class Bobbing : public engine::Component {
public:
    engine::Vector2 offset{0, 20};
    float cyclesPerSecond = 1.5f;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    std::string_view TypeName() const override { return "Bobbing"; }

private:
    engine::Vector2 rest{};
    bool placed = false; // `rest` is known: the first frame has run
    float age = 0;
};
