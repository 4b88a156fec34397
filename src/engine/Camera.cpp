#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Input.h"

#include <cmath>

namespace engine {

namespace {

void Collect(GameObject& object, Camera*& tagged, Camera*& first) {
    if (object.IsDestroyed() || !object.activeInHierarchy() || tagged) {
        return;
    }
    for (const auto& c : object.components()) {
        auto* camera = dynamic_cast<Camera*>(c.get());
        if (!camera || !camera->enabled() || camera->IsDestroyed()) {
            continue;
        }
        if (!first) {
            first = camera;
        }
        if (object.CompareTag("MainCamera")) {
            tagged = camera;
            return;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        Collect(object.child(i), tagged, first);
    }
}

} // namespace

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return nullptr;
    }
    Camera* tagged = nullptr;
    Camera* first = nullptr;
    for (Scene* scene : {engine->activeScene(), &engine->persistentScene()}) {
        if (!scene) {
            continue;
        }
        for (std::size_t i = 0; i < scene->rootCount(); ++i) {
            Collect(scene->root(i), tagged, first);
        }
    }
    return tagged ? tagged : first;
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

} // namespace engine
