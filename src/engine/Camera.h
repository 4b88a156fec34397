#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>

namespace engine {

// Where a camera maps world points on the screen, taken at one moment: the same results as the
// camera's WorldToScreenPoint, cheap to apply to many points while nothing moves (a frame's drawing).
struct ScreenProjection {
    Quaternion toView; // the inverse of the camera's world rotation
    Vector3 eye;       // the camera's world position
    Vector2 half;      // half extents of the view at depth 1 (or in world units, orthographic)
    Vector2 screen;    // the screen's size in reference pixels
    bool orthographic = false;

    Vector3 WorldToScreenPoint(Vector3 world) const;
};

// A view of the scene. Looks along its object's forward (+z) axis; screen points are in
// reference-screen pixels with the origin at the bottom left, z being the depth along forward.
class Camera : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Camera;
    float fieldOfView = 60; // vertical, in degrees
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    Color backgroundColor = Color::FromBytes(49, 77, 121, 5);
    float nearClip = 0.3f;
    float farClip = 1000;
    // Set while a passing swing (a shake) turns the camera about a rest pose: its local rotation
    // at rest, told by whoever swings it. A calm drawing (ReducedMotion) shows the camera at rest
    // meanwhile; the scene keeps its swing.
    std::optional<Quaternion> swingRest;

    Camera();
    Camera(const Camera& other);
    Camera& operator=(const Camera&) = delete;
    ~Camera() override;

    // The first enabled camera tagged "MainCamera" in the running scenes, else the first enabled
    // camera (in the order they were made), woken yet or not.
    static Camera* main();

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The camera's projection as it is now.
    ScreenProjection Projection() const;
    Vector3 ScreenToWorldPoint(Vector3 screenXYandDepth) const;
    // The world rotation the camera has without its swing: the rest pose while a swing runs, its
    // transform's rotation otherwise.
    Quaternion RestRotation() const;

    std::string_view TypeName() const override { return "Camera"; }

private:
    // Half extents of the view at depth 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;
};

} // namespace engine
