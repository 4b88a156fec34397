#include "components/FloatingValue.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace {

// The values on screen, oldest first, so that a new one can make the oldest give way.
struct ShownValues : engine::EngineState {
    std::vector<FloatingValue*> shown;
    std::uint32_t spawned = 0;
    void OnSceneLoad() override { shown.clear(); }
};

ShownValues& Shown() {
    return engine::Engine::Current().State<ShownValues>();
}

// A side to lean to, from the place and the count of values so far: no draw from the game's
// random numbers, so that throwing looks the same and plays the same whatever is shown.
float LeanOf(engine::Vector3 at, std::uint32_t count) {
    const float h =
        std::sin(at.x * 12.9898f + at.y * 78.233f + static_cast<float>(count) * 37.719f) * 43758.547f;
    const float u = h - std::floor(h); // 0..1
    // Never straight up, so that values thrown one over the other do not stack.
    const float side = count % 2 == 0 ? 1.0f : -1.0f;
    return side * (0.35f + 0.65f * u);
}

} // namespace

void FloatingValue::Start() {
    // The thrower colours the value when it spawns it; the fade keeps those colours.
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>()) {
        graphics.push_back({g, g->color.a});
    }
    scale = transform().localScale();
    ShownValues& state = Shown();
    drift = LeanOf(transform().position(), state.spawned++);
    state.shown.push_back(this);
    registered = true;
    GiveWay();
}

void FloatingValue::OnDestroy() {
    if (registered && engine::Engine::TryCurrent()) {
        std::erase(Shown().shown, this);
    }
    registered = false;
}

void FloatingValue::GiveWay() {
    std::vector<FloatingValue*>& shown = Shown().shown;
    int keeping = 0;
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        FloatingValue* v = *it;
        if (v->givingWay >= 0) {
            continue;
        }
        if (++keeping > shownAtOnce) {
            v->givingWay = 0;
        }
    }
}

void FloatingValue::Fade(float factor) {
    for (Faded& f : graphics) {
        f.graphic->color.a = f.alpha * factor;
    }
}

void FloatingValue::Update() {
    const float dt = engine::Time::deltaTime();
    age += dt;
    // Slows down as it goes: the speed falls off linearly to nothing at the end of its life.
    const float slowing = std::max(0.0f, 1 - age / lifetime);
    const engine::Vector2 step{drift * driftSpeed * slowing * dt, riseSpeed * slowing * dt};
    engine::Transform& t = transform();
    if (t.IsRect()) {
        t.SetAnchoredPosition(t.anchoredPosition() + step);
    } else {
        const engine::Vector3 p = t.localPosition();
        t.SetLocalPosition({p.x + step.x, p.y + step.y, p.z});
    }
    const float pop = popFor > 0 ? std::min(1.0f, age / popFor) : 1.0f;
    const float grow = popFrom + (1 - popFrom) * (1 - (1 - pop) * (1 - pop));
    t.SetLocalScale(scale * grow);

    float fade = std::clamp((lifetime - age) / fadeFor, 0.0f, 1.0f);
    if (givingWay >= 0) {
        givingWay += dt;
        fade = std::min(fade, std::clamp(1 - givingWay / giveWayFor, 0.0f, 1.0f));
    }
    Fade(fade);
    if (fade <= 0) {
        // Nothing left to show: off until the thrower destroys it.
        std::erase(Shown().shown, this);
        registered = false;
        gameObject().SetActive(false);
    }
}
