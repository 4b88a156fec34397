/*
 * Delays an action through a coroutine and draws random vectors, the symmetric overload forwarding
 * its limits to the min/max one.
 */
#include "utility/ExtMono.h"

#include "engine/Random.h"

#include <utility>

void ExtMono::Invoke(engine::Component& me, std::function<void()> theDelegate, float time) {
    // Moving the delegate into the coroutine's by-value parameter keeps it alive in the coroutine
    // frame throughout the wait.
    me.StartCoroutine(ExecuteAfterTime(std::move(theDelegate), time));
}

engine::Sequence ExtMono::ExecuteAfterTime(std::function<void()> theDelegate, float delay) {
    co_await engine::WaitSeconds{delay};
    // Calling an empty std::function would throw, so one is skipped after the wait.
    if (theDelegate) {
        theDelegate();
    }
}

void ExtMono::RandomVector3(engine::Vector3& vec, float X, float Y, float Z) {
    RandomVector3(vec, -X, X, -Y, Y, -Z, Z);
}

void ExtMono::RandomVector3(engine::Vector3& vec, float minX, float maxX, float minY, float maxY, float minZ,
                            float maxZ) {
    // One statement per draw: the order of the draws is part of a replayable game.
    float x = engine::Random::Range(minX, maxX);
    float y = engine::Random::Range(minY, maxY);
    float z = engine::Random::Range(minZ, maxZ);
    vec = {x, y, z};
}
