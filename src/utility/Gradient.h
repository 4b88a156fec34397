#pragma once

#include "engine/Math.h"

#include <vector>

// A colour gradient: colour keys and alpha keys, each at a time from 0 to 1, in array order.
struct GradientColorKey {
    engine::Color color;
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
};
