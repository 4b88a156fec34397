#include "engine/Input.h"

#include "engine/Engine.h"

namespace engine {

void InputQueue::PointerDown(Vector2 position) {
    events_.push_back({Event::Down, position});
}
void InputQueue::PointerMove(Vector2 position) {
    events_.push_back({Event::Move, position});
}
void InputQueue::PointerUp(Vector2 position) {
    events_.push_back({Event::Up, position});
}
void InputQueue::PointerHover(Vector2 position) {
    events_.push_back({Event::Hover, position});
}
void InputQueue::KeyDown(Key key) {
    keys_.push_back({key, true});
}
void InputQueue::KeyUp(Key key) {
    keys_.push_back({key, false});
}

namespace {
const InputFrame& F() {
    return Engine::Current().inputFrame();
}
int g_width = 1080;
int g_height = 1920;
} // namespace

bool Input::PointerBegan() {
    return F().began;
}
bool Input::PointerHeld() {
    return F().pointerDown;
}
bool Input::PointerEnded() {
    return F().ended;
}
Vector2 Input::PointerPosition() {
    return F().position;
}
bool Input::GetKeyDown(Key key) {
    return F().keysDown[static_cast<int>(key)];
}
bool Input::GetKey(Key key) {
    return F().keysHeld[static_cast<int>(key)];
}
Vector2 Input::mousePosition() {
    return F().mousePosition;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && F().pointerDown;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && F().began;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && F().ended;
}
int Input::touchCount() {
    return (F().pointerDown || F().ended) ? 1 : 0;
}

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int width, int height) {
    g_width = width;
    g_height = height;
}

} // namespace engine
