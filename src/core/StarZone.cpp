/*
 * Spawns stars in an endless chain: each spawn puts one at a random point, starts its growth from
 * nothing, and schedules its shrinking, its destruction and the next spawn.
 */
#include "core/StarZone.h"

#include "engine/Engine.h"
#include "engine/Random.h"
#include "utility/Pellam.h"

void StarZone::Start() {
    Invoke("SpawnStar", 0, [this] { SpawnStar(); });
}

void StarZone::SpawnStar() {
    using engine::Random;
    engine::Vector2 size = transform().rectSize();
    float x = Random::Range(-size.x / 2, size.x / 2);
    float y = Random::Range(-size.y / 2, size.y / 2);
    engine::Vector3 point = transform().position() + engine::Vector3{x, y, 0};
    engine::GameObject& star =
        engine::Instantiate(*Star, point, engine::Quaternion::Identity(), &transform());
    star.transform().SetLocalScale(engine::Vector3{0, 0, 0});
    float s = Random::Range(0.5f, 1.01f);
    PellamUtilities::Pellam::Scale(star.transform(), engine::Vector3{s, s, s}, speed);
    engine::Transform* starTransform = &star.transform();
    // The shrink runs later, so this weak reference is tested before the raw transform pointer is
    // used; a star destroyed meanwhile is skipped.
    engine::WeakRef<engine::GameObject> alive(&star);
    Invoke("ShrinkStar", speed, [starTransform, alive, this] {
        if (alive) {
            PellamUtilities::Pellam::ScaleTo0(*starTransform, speed * 0.5f);
        }
    });
    engine::Destroy(star, speed * 3);
    Invoke("SpawnStar", cadence, [this] { SpawnStar(); });
}
