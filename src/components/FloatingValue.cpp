#include "components/FloatingValue.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

void FloatingValue::Start() {
    // The thrower colours the value when it spawns it; the fade keeps those colours.
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>()) {
        graphics.push_back({g, g->color.a});
    }
}

void FloatingValue::Update() {
    float dt = engine::Time::deltaTime();
    age += dt;
    engine::Transform& t = transform();
    if (t.IsRect()) {
        t.SetAnchoredPosition(t.anchoredPosition() + engine::Vector2{0, riseSpeed * dt});
    } else {
        engine::Vector3 p = t.localPosition();
        t.SetLocalPosition({p.x, p.y + riseSpeed * dt, p.z});
    }
    if (age > fadeAfter) {
        float fade = std::clamp(1 - (age - fadeAfter) / fadeFor, 0.0f, 1.0f);
        for (Faded& f : graphics) {
            f.graphic->color.a = f.alpha * fade;
        }
    }
}
