#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {
class Graphic;
}

// A flash that leaves no trace: its object grows from `growFrom` times its own scale to its own
// scale over `growFor` seconds, and every graphic under it fades out after `fadeAfter` seconds,
// over `fadeFor`. The glow of a claimed reward does this.
class FadeAway : public engine::Component {
public:
    float growFrom = 0.4f;
    float growFor = 0.3f;
    float fadeAfter = 0.5f;
    float fadeFor = 0.9f;

    void Start() override;
    void Update() override;
    std::string_view TypeName() const override { return "FadeAway"; }

private:
    struct Faded {
        engine::Graphic* graphic;
        float alpha;
    };
    std::vector<Faded> graphics;
    engine::Vector3 scale{1, 1, 1};
    float age = 0;
};
