#include "components/FloatingValue.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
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

// A number in 0..1 from the place, the count of values so far and a salt: no draw from the game's
// random numbers, so that throwing plays the same whatever is shown, and the same on every platform.
float Unit(engine::Vector3 at, std::uint32_t count, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(std::lround(at.x)) * 73856093u ^
                      static_cast<std::uint32_t>(std::lround(at.y)) * 19349663u ^ count * 83492791u ^
                      salt * 2654435761u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// The places a value tries, the first free one taken.
constexpr std::uint32_t kLandingTries = 6;

} // namespace

void FloatingValue::Awake() {
    ShownValues& state = Shown();
    origin = transform().position();
    const std::uint32_t count = state.spawned++;
    if (Crowded(state.shown)) {
        // Counted, and its text set by the thrower, but not shown: the path already has one here.
        gameObject().SetActive(false);
        return;
    }
    const engine::Vector3 at = KeptClear(Landing(state.shown, count));
    transform().SetPosition(at);
    // Never straight up, so that values thrown one over the other do not stack; away from the
    // finger, on the side it landed.
    const float side = at.x > origin.x || (at.x == origin.x && count % 2 == 0) ? 1.0f : -1.0f;
    drift = side * (0.35f + 0.65f * Unit(origin, count, kLandingTries));
    // Small from its first frame, before its Start, so that it never flashes at full size.
    scale = transform().localScale();
    transform().SetLocalScale(scale * popFrom);
    state.shown.push_back(this);
    registered = true;
    GiveWay();
}

void FloatingValue::Start() {
    // The thrower colours the value when it spawns it; the fade keeps those colours.
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>()) {
        graphics.push_back({g, g->color.a});
    }
}

bool FloatingValue::Crowded(const std::vector<FloatingValue*>& shown) const {
    if (spacing <= 0) {
        return false;
    }
    return std::any_of(shown.begin(), shown.end(), [&](const FloatingValue* v) {
        return v->givingWay < 0 && v->age < spacingFor && (v->origin - origin).Magnitude() < spacing;
    });
}

engine::Vector3 FloatingValue::Landing(const std::vector<FloatingValue*>& shown, std::uint32_t count) const {
    if (spread <= 0) {
        return origin;
    }
    // Inside the window, a whole value's width from its sides.
    const float low = engine::Screen::visibleMin().x + footprint.x / 2;
    const float high = std::max(low, engine::Screen::visibleMax().x - footprint.x / 2);
    // How free a place is: 1 or more when no value shown covers it.
    auto room = [&](engine::Vector3 at) {
        float least = 2;
        for (const FloatingValue* v : shown) {
            if (v->givingWay >= 0) {
                continue;
            }
            const engine::Vector3 there = v->transform().position();
            least = std::min(least, std::max(std::fabs(there.x - at.x) / footprint.x,
                                             std::fabs(there.y - at.y) / footprint.y));
        }
        return least;
    };
    engine::Vector3 best = origin;
    float bestRoom = -1;
    for (std::uint32_t k = 0; k < kLandingTries; ++k) {
        // Sides taken in turn, at a distance of its own: a quarter of the spread to all of it.
        const float side = (count + k) % 2 == 0 ? 1.0f : -1.0f;
        const float reach = spread * (0.25f + 0.75f * Unit(origin, count, k));
        const engine::Vector3 at{std::round(std::clamp(origin.x + side * reach, low, high)), origin.y,
                                 origin.z};
        const float free = room(at);
        if (free > bestRoom) {
            best = at;
            bestRoom = free;
        }
        if (free >= 1) {
            break;
        }
    }
    return best;
}

engine::Vector3 FloatingValue::KeptClear(engine::Vector3 at) const {
    const engine::Vector2 half = transform().IsRect() ? transform().rectSize() * 0.5f : engine::Vector2{};
    if (headerBand > 0) {
        at.y = std::min(at.y, engine::Screen::visibleMax().y - headerBand - half.y);
    }
    if (keepInsideSides) {
        const float low = engine::Screen::visibleMin().x + half.x;
        const float high = std::max(low, engine::Screen::visibleMax().x - half.x);
        at.x = std::clamp(at.x, low, high);
    }
    return at;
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
    if (headerBand > 0 || keepInsideSides) {
        const engine::Vector3 at = t.position(), kept = KeptClear(at);
        if (kept != at) {
            t.SetPosition(kept);
        }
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
