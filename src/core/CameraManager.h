#pragma once

#include "engine/Camera.h"
#include "utility/MonoSingleton.h"

// Shakes the main camera: lightly for dance streaks and the money rain, strongly when a step is
// passed. Every shake starts from, and so ends at, the camera's rest pose (its local rotation when
// no shake was swinging): a shake started while another swings would otherwise end where the other
// was at that moment, and leave the camera tilted.
class CameraManager : public MonoSingleton<CameraManager> {
public:
    static constexpr const char* kTypeName = "CameraManager";

    engine::Camera* cam = nullptr;
    engine::Quaternion restRotation = engine::Quaternion::Identity();

    void ShakeCam(float duration);
    void BigShakeCam(float duration);

protected:
    void Init() override;

private:
    void Shake(float duration, float intensity);
    void SwingEnded(engine::Camera* camera);

    float shakenUntil = 0; // game time at which the last shake started ends
    int swinging = 0;      // shakes still running
};
