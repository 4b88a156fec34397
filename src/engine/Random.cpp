/*
 * Draws numbers, ranges and points in a circle or sphere from one shared PCG32 generator. Seeding
 * restarts its sequence, and every draw advances it, so a replay needs the same calls in the same
 * order.
 */
#include "engine/Random.h"

namespace engine {

namespace {

// PCG32 (O'Neill): small, fast, and the same sequence on every platform we build for.
struct Pcg32 {
    std::uint64_t state = 0x853c49e6748fea9bULL;
    std::uint64_t inc = 0xda3e39cb94b95bdbULL;

    std::uint32_t Next() {
        std::uint64_t old = state;
        state = old * 6364136223846793005ULL + inc;
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        // The mask turns the left shift into 0 when rot is 0; a shift by 32 would be undefined.
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }

    void Seed(std::uint64_t seed) {
        state = 0;
        // The increment must be odd for the generator to reach its full period.
        inc = (seed << 1u) | 1u;
        Next();
        state += seed;
        Next();
    }
};

Pcg32& Generator() {
    static Pcg32 generator;
    return generator;
}

} // namespace

void Random::InitState(std::uint64_t seed) {
    Generator().Seed(seed);
}
std::uint32_t Random::NextUInt() {
    return Generator().Next();
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
    return static_cast<float>(Generator().Next() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Subtracted in 64 bits, because max - min can overflow an int.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's method without bias.
    std::uint64_t m = static_cast<std::uint64_t>(Generator().Next()) * span;
    auto low = static_cast<std::uint32_t>(m);
    // The threshold is 2^32 mod span, always below span, so the division is skipped for larger low
    // halves. With span 6 it is 4: draw 0x80000000 gives low 0 and is repeated, 0x80000001 gives
    // low 6 and returns min + 3.
    if (low < span) {
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(Generator().Next()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(min + static_cast<std::int64_t>(m >> 32));
}

// Points outside the circle are redrawn, which keeps the spread even but makes the number of draws
// vary.
Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (Vector2::Dot(v, v) <= 1) {
            return v;
        }
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 v{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (Vector3::Dot(v, v) <= 1) {
            return v;
        }
    }
}

} // namespace engine
