#include "components/LongClickButton.h"

#include "core/GameLog.h"
#include "economy/UpgradeManger.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "utility/ExtMono.h"
#include "utility/Pellam.h"

using PellamUtilities::Pellam;

namespace {
constexpr float kRepeatEvery = 0.05f;
}

void LongClickButton::OnPointerDown(const engine::PointerEvent&) {
    if (!interactible) {
        return;
    }
    transform().SetLocalScale({0.9f, 0.9f, 0.9f});
    pointerDown = true;
    BuyOnce();
}

void LongClickButton::OnPointerUp(const engine::PointerEvent&) {
    Reset();
}

void LongClickButton::Reset() {
    Pellam::Bounce(transform(), {1.1f, 1.1f, 1.1f}, 0.1f, 0.05f);
    ExtMono::Invoke(
        *this,
        [this] {
            Pellam::Scale(transform(), {1, 1, 1}, 0.1f);
        },
        0.15f);
    pointerDown = false;
    pointerDownTimer = 0;
}

void LongClickButton::OnDisable() {
    if (pointerDown) {
        pointerDown = false;
        pointerDownTimer = 0;
        transform().SetLocalScale({1, 1, 1});
    }
}

void LongClickButton::Update() {
    if (!pointerDown || !interactible) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    pointerDownTimer += dt;
    if (pointerDownTimer >= requiredHoldTime) {
        timeBetweenAction -= dt;
        if (timeBetweenAction < 0) {
            timeBetweenAction = kRepeatEvery;
            engine::Log::Info(gamelog::Ui, "IsBuying");
            BuyOnce();
        }
    }
}

void LongClickButton::BuyOnce() {
    engine::GameObject* row = gameObject().parent();
    if (auto* upgrade = row ? row->GetComponent<UpgradeManger>() : nullptr) {
        upgrade->Upgrade();
    }
}
