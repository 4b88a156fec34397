/*
 * Start records the object's scale and each graphic's alpha, and Update derives both from `age`
 * alone, so no rounding builds up.
 */
#include "components/FadeAway.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

void FadeAway::Start() {
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>()) {
        graphics.push_back({g, g->color.a});
    }
    scale = transform().localScale();
    transform().SetLocalScale(scale * growFrom);
}

void FadeAway::Update() {
    age += engine::Time::deltaTime();
    const float grown = growFor > 0 ? std::min(age / growFor, 1.0f) : 1.0f;
    transform().SetLocalScale(scale * (growFrom + (1 - growFrom) * grown));
    if (age > fadeAfter) {
        // At the defaults an age of 0.95 leaves 1 - 0.45 / 0.9, half of each graphic's own alpha.
        const float left = fadeFor > 0 ? std::clamp(1 - (age - fadeAfter) / fadeFor, 0.0f, 1.0f) : 0.0f;
        for (Faded& f : graphics) {
            f.graphic->color.a = f.alpha * left;
        }
    }
}
