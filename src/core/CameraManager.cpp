#include "core/CameraManager.h"

#include "engine/Time.h"
#include "engine/WeakRef.h"
#include "utility/Pellam.h"

#include <algorithm>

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
    // With no shake swinging, the camera is at rest wherever it has been turned to (the menu's view).
    const float now = engine::Time::time();
    if (now >= shakenUntil || camera != cam) {
        restRotation = camera->transform().localRotation();
        if (camera != cam) {
            swinging = 0; // the shakes of another camera are not this one's
        }
        cam = camera;
    }
    shakenUntil = std::max(shakenUntil, now + duration);
    camera->transform().SetLocalRotation(restRotation);
    // The camera is told its rest pose for as long as a shake swings it, so that a calm drawing
    // (reduced motion) shows it at rest; the last shake to end takes the word back.
    camera->swingRest = restRotation;
    ++swinging;
    engine::WeakRef<CameraManager> self(this);
    engine::WeakRef<engine::Camera> swung(camera);
    PellamUtilities::Pellam::Shaking(camera->transform(), engine::Vector3{1, 1, 1}, intensity,
                                     static_cast<int>(duration * 20), duration, 0, [self, swung] {
                                         if (CameraManager* manager = self.Get()) {
                                             manager->SwingEnded(swung.Get());
                                         }
                                     });
}

void CameraManager::SwingEnded(engine::Camera* camera) {
    swinging = std::max(0, swinging - 1);
    if (swinging == 0 && camera) {
        camera->swingRest.reset();
    }
}
