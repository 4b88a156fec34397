#pragma once

#include "engine/Component.h"

#include <vector>

namespace engine {
class Graphic;
}

// Lets a thrown value drift up from the finger and fade out before it is removed.
class FloatingValue : public engine::Component {
public:
    float riseSpeed = 140; // reference pixels a second
    float fadeAfter = 1.0f;
    float fadeFor = 0.9f;

    void Start() override;
    void Update() override;
    std::string_view TypeName() const override { return "FloatingValue"; }

private:
    struct Faded {
        engine::Graphic* graphic;
        float alpha;
    };
    std::vector<Faded> graphics;
    float age = 0;
};
