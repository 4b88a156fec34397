#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Input.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Every camera there is, in the order they were made (so in scene order), so that finding the main
// one (every frame, for the drawing) does not search the scene. Cameras of templates and of other
// engines are in it too; main() takes only those of the running scenes.
std::vector<Camera*>& AllCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

} // namespace

Camera::Camera() {
    AllCameras().push_back(this);
}

Camera::Camera(const Camera& other) : Component(other) {
    fieldOfView = other.fieldOfView;
    orthographic = other.orthographic;
    orthographicSize = other.orthographicSize;
    backgroundColor = other.backgroundColor;
    nearClip = other.nearClip;
    farClip = other.farClip;
    AllCameras().push_back(this);
}

Camera::~Camera() {
    std::erase(AllCameras(), this);
}

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return nullptr;
    }
    const Scene* active = engine->activeScene();
    const Scene* kept = &engine->persistentScene();
    Camera* first = nullptr;
    for (Camera* camera : AllCameras()) {
        if (!camera->IsActiveAndEnabled()) {
            continue;
        }
        const Scene* scene = camera->gameObject().scene();
        if (!scene || (scene != active && scene != kept)) {
            continue;
        }
        if (camera->gameObject().CompareTag("MainCamera")) {
            return camera;
        }
        if (!first) {
            first = camera;
        }
    }
    return first;
}

Vector2 Camera::HalfExtents() const {
    float aspect = Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 1.0f;
    float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    return {halfHeight * aspect, halfHeight};
}

ScreenProjection Camera::Projection() const {
    const Transform& t = transform();
    return {Quaternion::Inverse(t.rotation()),
            t.position(),
            HalfExtents(),
            {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
            orthographic};
}

Vector3 ScreenProjection::WorldToScreenPoint(Vector3 world) const {
    Vector3 view = toView * (world - eye);
    float nx = view.x / half.x;
    float ny = view.y / half.y;
    if (!orthographic) {
        // A point on the camera plane has no projection; keep the result finite.
        float depth = std::fabs(view.z) < 1e-6f ? 1e-6f : view.z;
        nx /= depth;
        ny /= depth;
    }
    return {(nx + 1) * 0.5f * screen.x, (ny + 1) * 0.5f * screen.y, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return Projection().WorldToScreenPoint(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 half = HalfExtents();
    float nx = Screen::width() > 0 ? screen.x / Screen::width() * 2 - 1 : 0;
    float ny = Screen::height() > 0 ? screen.y / Screen::height() * 2 - 1 : 0;
    float scale = orthographic ? 1.0f : screen.z;
    Vector3 view{nx * half.x * scale, ny * half.y * scale, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

Quaternion Camera::RestRotation() const {
    const Transform& t = transform();
    if (!swingRest) {
        return t.rotation();
    }
    const Transform* parent = t.parent();
    return parent ? parent->rotation() * *swingRest : *swingRest;
}

} // namespace engine
