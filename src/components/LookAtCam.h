#pragma once

#include "engine/Component.h"

namespace engine {
class Transform;
}

// Turns its object to face the same way as the main camera, roll included: a sign in the world
// that always reads straight on, wherever the camera goes.
class LookAtCam : public engine::Component {
public:
    void Start() override;
    void Update() override;
    std::string_view TypeName() const override { return "LookAtCam"; }

private:
    engine::Transform* cam = nullptr;
};
