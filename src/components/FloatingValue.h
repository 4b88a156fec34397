#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {
class Graphic;
}

// Lets a thrown value drift away from where the finger was and fade out before it is removed:
// it pops up, rises and slows down, leaning to a side of its own (so a swipe's values fan out
// instead of stacking into one column), and fades. When many are shown at once the oldest give
// way to the newest: at most `shownAtOnce` stay on screen, the others fade out quickly and are
// switched off, which keeps the screen readable and the frame cheap however fast the player throws.
class FloatingValue : public engine::Component {
public:
    float riseSpeed = 140;  // reference pixels a second, at the start
    float lifetime = 1.3f;  // seconds until it has faded out
    float fadeFor = 0.45f;  // the last seconds of its life, fading
    float driftSpeed = 150; // reference pixels a second sideways, at most, at the start
    float popFor = 0.12f;   // seconds it takes to grow from `popFrom` to its own size
    float popFrom = 0.6f;
    int shownAtOnce = 8;
    float giveWayFor = 0.08f; // seconds an older value takes to fade when a newer one needs room

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string_view TypeName() const override { return "FloatingValue"; }

private:
    struct Faded {
        engine::Graphic* graphic;
        float alpha;
    };
    void GiveWay();
    void Fade(float factor);

    std::vector<Faded> graphics;
    engine::Vector3 scale{1, 1, 1};
    float drift = 0; // -1..1: the share of driftSpeed it leans with, and to which side
    float age = 0;
    float givingWay = -1; // seconds since it began giving way, or -1
    bool registered = false;
};
