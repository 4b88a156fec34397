#include "core/ScreenBusy.h"

#include "core/LevelManager.h"
#include "economy/BonusManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RestWatch.h"
#include "engine/Transform.h"

void ScreenBusy::LateUpdate() {
    // Both are asked every frame, so that a slide's last frame is remembered as the place to rest.
    const bool moved = Moved();
    if (GameBusy() || moved) {
        engine::RestWatch::MarkBusy();
    }
}

bool ScreenBusy::GameBusy() const {
    if (BonusManager::moneyRain || BonusManager::billsGun || BonusManager::multiplicator) {
        return true;
    }
    return Level && (Level->isBoss || Level->isActive);
}

bool ScreenBusy::Moved() {
    const engine::Vector3 menu = Menu ? Menu->position() : engine::Vector3{};
    engine::Vector3 camera{};
    engine::Quaternion turn{};
    if (engine::Camera* main = engine::Camera::main()) {
        camera = main->transform().position();
        turn = main->transform().rotation();
    }
    const bool moved = seen_ && (menu != menuAt_ || camera != cameraAt_ || !(turn == cameraTurn_));
    menuAt_ = menu;
    cameraAt_ = camera;
    cameraTurn_ = turn;
    seen_ = true;
    return moved;
}
