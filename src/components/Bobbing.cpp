#include "components/Bobbing.h"

#include "engine/Time.h"
#include "engine/Transform.h"

#include <cmath>

void Bobbing::Start() {
    rest = transform().anchoredPosition();
    placed = true;
}

// Shown again, it starts again from its place. Its first showing comes before its first frame,
// when the place is still the one the scene gave it.
void Bobbing::OnEnable() {
    age = 0;
    if (placed && transform().IsRect()) {
        transform().SetAnchoredPosition(rest);
    }
}

void Bobbing::Update() {
    constexpr float kTau = 6.2831853f;
    age += engine::Time::deltaTime();
    const float out = 0.5f - 0.5f * std::cos(kTau * cyclesPerSecond * age);
    transform().SetAnchoredPosition(rest + offset * out);
}
