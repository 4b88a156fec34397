#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace engine {

// The frame clock. The platform drives it through Engine::Step(dt); game code reads it through Time.
struct Clock {
    double time = 0;         // scaled seconds since the engine started
    double unscaledTime = 0; // real seconds since the engine started
    float deltaTime = 0;     // scaled length of the current frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = std::numeric_limits<float>::infinity();
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1; // -1: the platform's default (60 on our platforms)
};

// Read access to the running engine's clock, the way game code expects it.
class Time {
public:
    static float time();
    static float deltaTime(); // the fixed step inside physics-step handlers
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static std::int64_t frameCount();
};

class Application {
public:
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Seconds the app spent in the background before its latest return (Engine::lastBackgroundSeconds).
    static double backgroundSeconds();
    // Opens a web link in the platform's browser (see Services.h).
    static void OpenURL(std::string_view url);
};

} // namespace engine
