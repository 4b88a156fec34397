#pragma once

#include "engine/Camera.h"
#include "utility/MonoSingleton.h"

// Shakes the main camera: lightly for dance streaks and the money rain, strongly when a step is
// passed.
class CameraManager : public MonoSingleton<CameraManager> {
public:
    static constexpr const char* kTypeName = "CameraManager";

    engine::Camera* cam = nullptr;

    void ShakeCam(float duration);
    void BigShakeCam(float duration);

protected:
    void Init() override;

private:
    static void Shake(float duration, float intensity);
};
