/*
 * Poses a chest opening as a pure function of the animator's state time, so no progress is stored
 * between frames. Start records where the lid and pictures rest, and Update then has Pose place
 * them relative to those points, which keeps offsets from piling up. Parts left null are skipped.
 */
#include "components/ChestAnimation.h"

#include "engine/Animator.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The moments of the opening, in seconds into it.
constexpr float kDropFor = 0.3f;
constexpr float kShakeUntil = 0.85f;
constexpr float kLidFor = 0.15f;
constexpr float kRaysFor = 0.3f;
constexpr float kRiseFrom = 0.9f;
constexpr float kRiseFor = 0.35f;
constexpr float kShrinkFor = 0.3f;
// How far the lid flies and the picture rises, in pixels.
constexpr engine::Vector2 kLidFlight{-24, 96};
constexpr float kRise = 170;

float Unit(float t, float from, float length) {
    // Clamping holds a part at its start before its moment and at its end afterwards; `length`
    // must not be zero.
    return std::clamp((t - from) / length, 0.0f, 1.0f);
}

// Past the end and back: what makes a thing pop into place.
float EaseOutBack(float x) {
    constexpr float c1 = 1.70158f;
    const float e = x - 1;
    // Runs from 0 to 1, peaking near 1.1 at x = 0.58.
    return 1 + (c1 + 1) * e * e * e + c1 * e * e;
}

void ScaleTo(engine::Transform* t, float s) {
    if (t) {
        t->SetLocalScale({s, s, 1});
    }
}

void TurnTo(engine::Transform* t, float degrees) {
    if (t) {
        t->SetLocalEulerAngles({0, 0, degrees});
    }
}

} // namespace

void ChestAnimation::Start() {
    if (Lid) {
        lidRest_ = Lid->anchoredPosition();
    }
    if (Pictures) {
        picturesRest_ = Pictures->anchoredPosition();
    }
}

void ChestAnimation::Update() {
    if (animator && animator->currentState() == state) {
        Pose(animator->stateTime());
    }
}

void ChestAnimation::Pose(float t) {
    // With a `length` of 3, shrinking starts at 2.7 s.
    ScaleTo(&transform(), 1 - Unit(t, length - kShrinkFor, kShrinkFor));
    ScaleTo(Chest, EaseOutBack(Unit(t, 0, kDropFor)));
    const float shake = Unit(t, kDropFor, kShakeUntil - kDropFor);
    // The swing fades from 7 degrees to none as the lid starts to fly.
    TurnTo(Chest, shake > 0 && shake < 1 ? 7 * std::sin(shake * 25) * (1 - shake) : 0);
    const float lid = Unit(t, kShakeUntil, kLidFor);
    if (Lid) {
        Lid->SetAnchoredPosition(lidRest_ + kLidFlight * lid);
    }
    TurnTo(Lid, 22 * lid);
    ScaleTo(Rays, Unit(t, kShakeUntil, kRaysFor));
    TurnTo(Rays, t * 30);
    const float rise = Unit(t, kRiseFrom, kRiseFor);
    if (Pictures) {
        // At rise 0 the pictures sit 170 pixels below rest; the overshoot lifts them about 17
        // above it.
        Pictures->SetAnchoredPosition(picturesRest_ - engine::Vector2{0, kRise * (1 - EaseOutBack(rise))});
    }
    ScaleTo(Pictures, 0.3f + 0.7f * EaseOutBack(rise));
}
