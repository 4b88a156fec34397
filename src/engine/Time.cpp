#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

namespace {
Clock& C() {
    return Engine::Current().clock();
}
} // namespace

float Time::time() {
    return static_cast<float>(C().time);
}
float Time::deltaTime() {
    // A fixed step has its own length, scaled like a frame: 0.02 at time scale 0.5 gives 0.01.
    return C().inFixedStep ? C().fixedDeltaTime * C().timeScale : C().deltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(C().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return C().unscaledDeltaTime;
}
float Time::timeScale() {
    return C().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which stops scaled time instead of reversing it.
    C().timeScale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
    return C().fixedDeltaTime;
}
std::int64_t Time::frameCount() {
    return C().frameCount;
}

int Application::targetFrameRate() {
    return C().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    C().targetFrameRate = fps;
}
double Application::backgroundSeconds() {
    return Engine::Current().lastBackgroundSeconds();
}

} // namespace engine
