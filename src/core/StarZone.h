#pragma once

#include "engine/GameObject.h"

// A UI area that keeps spawning twinkling stars at random points inside itself.
class StarZone : public engine::Component {
public:
    engine::GameObject* Star = nullptr;
    float speed = 1;
    float cadence = 1;

    void Start() override;
    void SpawnStar();

    std::string_view TypeName() const override { return "StarZone"; }
};
