/*
 * Awake turns the mask into per-axis factors and Start stores the transform; each physics step
 * then eases the position, aims at the target and zeroes the held angles, in that order.
 */
#include "components/SmoothFollow.h"

#include "engine/Engine.h"
#include "engine/Time.h"

void SmoothFollow::Awake() {
    maskRotation = MaskApplication();
}

void SmoothFollow::Start() {
    myT = &transform();
}

void SmoothFollow::FixedUpdate() {
    smoothFollow();
}

void SmoothFollow::OnCloned(const engine::CloneMap& map) {
    Target = map.Remap(Target);
    // Keeps a clone still until its own Start fills this in, so it never moves through another
    // object's transform.
    myT = nullptr;
}

engine::Vector3 SmoothFollow::MaskApplication() const {
    switch (mask) {
    case MaskRotation::none:
        return {1, 1, 1};
    case MaskRotation::fix_X:
        return {0, 1, 1};
    case MaskRotation::fix_Y:
        return {1, 0, 1};
    case MaskRotation::fix_Z:
        return {1, 1, 0};
    case MaskRotation::fix_XY:
        return {0, 0, 1};
    case MaskRotation::fix_XZ:
        return {0, 1, 0};
    case MaskRotation::fix_YZ:
        return {1, 0, 0};
    }
    // Reached only with a value outside the enum.
    return {0, 0, 0};
}

void SmoothFollow::smoothFollow() {
    // A follower whose target went away stays where it is rather than chasing nothing.
    if (!Target || !myT) {
        return;
    }
    const float step = engine::Time::fixedDeltaTime();
    const engine::Vector3 goal = Target->position() + Target->rotation() * defaultDistance;
    myT->SetPosition(engine::Vector3::SmoothDamp(myT->position(), goal, velocity, speed * step, step));
    myT->LookAt(Target->position(), Target->up());
    // Has to come after LookAt, which sets all three angles again.
    myT->SetEulerAngles(engine::Vector3::Scale(myT->eulerAngles(), maskRotation));
}
