/*
 * Works out place and tilt afresh from the mouse each frame, so neither carries over from the last
 * one.
 */
#include "components/CursorMove.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"

void CursorMove::Update() {
    using engine::Input;
    const engine::Vector2 mouse = Input::mousePosition();
    engine::Transform& t = transform();
    // Screen y grows upwards, so taking `y` away puts the image below the mouse.
    t.SetPosition({mouse.x + x, mouse.y - y, 0});
    t.SetEulerAngles(Input::GetMouseButton(0) ? engine::Vector3{0, 0, 40} : engine::Vector3{0, 0, 0});
    // With fewer than two colours there is nothing to switch between.
    if (c.size() >= 2) {
        if (auto* image = GetComponent<engine::Image>()) {
            image->color = Input::GetKey(engine::Key::Space) ? c[1] : c[0];
        }
    }
}
