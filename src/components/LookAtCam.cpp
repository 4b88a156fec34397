#include "components/LookAtCam.h"

#include "engine/Camera.h"
#include "engine/Transform.h"

// Looks along the camera's forward from the object's own place, so where it stands never changes
// the angle.
void LookAtCam::Start() {
    if (engine::Camera* main = engine::Camera::main()) {
        cam = &main->transform();
    }
}

void LookAtCam::Update() {
    if (!cam) {
        return;
    }
    engine::Transform& t = transform();
    t.LookAt(t.position() + cam->forward(), cam->up());
}
