#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

#include <functional>

// Helpers for any scene component: a delayed action and random vectors.
class ExtMono {
public:
    // Runs `theDelegate` once after `time` seconds of scaled time, never inside this call (not even
    // for 0). The wait runs on `me`: it is dropped if `me`'s object is disabled or destroyed first.
    static void Invoke(engine::Component& me, std::function<void()> theDelegate, float time);

    // vec = (r(-X, X), r(-Y, Y), r(-Z, Z)), drawn in the order x, y, z.
    static void RandomVector3(engine::Vector3& vec, float X, float Y, float Z);
    // vec = (r(minX, maxX), r(minY, maxY), r(minZ, maxZ)), drawn in the order x, y, z.
    static void RandomVector3(engine::Vector3& vec, float minX, float maxX, float minY, float maxY,
                              float minZ, float maxZ);

private:
    static engine::Sequence ExecuteAfterTime(std::function<void()> theDelegate, float delay);
};
