#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// A view of the scene. Looks along its object's forward (+z) axis; screen points are in
// reference-screen pixels with the origin at the bottom left, z being the depth along forward.
class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, in degrees
    bool orthographic = false;
    float orthographicSize = 5; // half the view's height in world units
    Color backgroundColor = Color::FromBytes(49, 77, 121, 5);
    float nearClip = 0.3f;
    float farClip = 1000;

    // The first enabled camera tagged "MainCamera" in the running scenes, else the first enabled camera.
    static Camera* main();

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screenXYandDepth) const;

    std::string_view TypeName() const override { return "Camera"; }

private:
    // Half extents of the view at depth 1 (perspective) or in world units (orthographic).
    Vector2 HalfExtents() const;
};

} // namespace engine
