#include "core/CameraManager.h"

#include "utility/Pellam.h"

void CameraManager::Init() {
    cam = engine::Camera::main();
    if (cam) {
        restRotation = cam->transform().localRotation();
    }
}

void CameraManager::ShakeCam(float duration) {
    Shake(duration, 0.1f);
}

void CameraManager::BigShakeCam(float duration) {
    Shake(duration, 0.3f);
}

void CameraManager::Shake(float duration, float intensity) {
    // Whatever camera is main at the time of the call; a new shake runs beside a running one.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    // From the rest pose, the shake's start and end (an unnoticeable jump of a fraction of a degree).
    camera->transform().SetLocalRotation(restRotation);
    PellamUtilities::Pellam::Shaking(camera->transform(), engine::Vector3{1, 1, 1}, intensity,
                                     static_cast<int>(duration * 20), duration);
}
