#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {
class Graphic;
}

// Lets a thrown value drift away from where the finger was and fade out before it is removed:
// it pops up, rises and slows down, leaning to a side of its own, and fades. A swipe's values do
// not stack on the finger's line: each lands a little to a side of the finger, at the freest of a
// few places among the values shown, and along one path only one value every `spacing` pixels is
// shown (the others still count, unseen). When many are shown at once the oldest give way to the
// newest: at most `shownAtOnce` stay on screen, the others fade out quickly and are switched off,
// which keeps the screen readable and the frame cheap however fast the player throws.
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
    // How far to a side of the finger a value may land (0: where the finger was), and the room kept
    // clear around its text and bill, where the other values shown are kept out when there is a place.
    float spread = 0;
    engine::Vector2 footprint{200, 140};
    // A value thrown closer than `spacing` to one shown less than `spacingFor` seconds ago is not
    // shown (0: every value is).
    float spacing = 0;
    float spacingFor = 0.12f;
    // The band under the window's top edge where the header's counters and buttons are: a value
    // is placed, and stops rising, under it (0: no band). A value kept inside the window's sides
    // is moved in from an edge it would stand over.
    float headerBand = 0;
    bool keepInsideSides = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string_view TypeName() const override { return "FloatingValue"; }

private:
    struct Faded {
        engine::Graphic* graphic;
        float alpha;
    };
    bool Crowded(const std::vector<FloatingValue*>& shown) const;
    engine::Vector3 Landing(const std::vector<FloatingValue*>& shown, std::uint32_t count) const;
    void GiveWay();
    // `at` moved, where need be, under the header's band and inside the window's sides.
    engine::Vector3 KeptClear(engine::Vector3 at) const;
    void Fade(float factor);

    std::vector<Faded> graphics;
    engine::Vector3 origin{}; // where the finger was
    engine::Vector3 scale{1, 1, 1};
    float drift = 0; // -1..1: the share of driftSpeed it leans with, and to which side
    float age = 0;
    float givingWay = -1; // seconds since it began giving way, or -1
    bool registered = false;
};
