#include "engine/Input.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

void InputQueue::PointerDown(Vector2 position) {
    events_.push_back({Event::Down, position});
    Note(QueuedInput::Kind::Down, position);
}
void InputQueue::PointerMove(Vector2 position) {
    events_.push_back({Event::Move, position});
    Note(QueuedInput::Kind::Move, position);
}
void InputQueue::PointerUp(Vector2 position) {
    events_.push_back({Event::Up, position});
    Note(QueuedInput::Kind::Up, position);
}
void InputQueue::PointerHover(Vector2 position) {
    events_.push_back({Event::Hover, position});
    Note(QueuedInput::Kind::Hover, position);
}
void InputQueue::KeyDown(Key key) {
    keys_.push_back({key, true});
    Note(QueuedInput::Kind::KeyDown, {}, key);
}
void InputQueue::KeyUp(Key key) {
    keys_.push_back({key, false});
    Note(QueuedInput::Kind::KeyUp, {}, key);
}

namespace {
const InputFrame& F() {
    return Engine::Current().inputFrame();
}
int g_width = 1080;
int g_height = 1920;
// 0 x 0 stands for a window of unknown size, which visibleMax treats as having the reference's
// shape.
int g_windowW = 0;
int g_windowH = 0;
} // namespace

bool Input::PointerBegan() {
    return F().began && !F().claimed;
}
bool Input::PointerHeld() {
    return F().pointerDown && !F().claimed;
}
bool Input::PointerEnded() {
    return F().ended && !F().claimed;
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
    return button == 0 && PointerHeld();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && PointerBegan();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && PointerEnded();
}
int Input::touchCount() {
    return (PointerHeld() || PointerEnded()) ? 1 : 0;
}
const InputFrame& Input::Unclaimed() {
    return F();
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
    Canvas::FitRootCanvases();
}

void Screen::SetWindowSize(int pixelsWide, int pixelsHigh) {
    // One bad side makes both unknown: 800 x 0 is kept as 0 x 0.
    const bool known = pixelsWide > 0 && pixelsHigh > 0;
    g_windowW = known ? pixelsWide : 0;
    g_windowH = known ? pixelsHigh : 0;
    Canvas::FitRootCanvases();
}

int Screen::windowWidth() {
    return g_windowW;
}
int Screen::windowHeight() {
    return g_windowH;
}

// The reference sits centred in the window, so the lower corner mirrors the upper one: a maximum y
// of 2160 on a height of 1920 gives -240.
Vector2 Screen::visibleMin() {
    const Vector2 max = visibleMax();
    return {static_cast<float>(g_width) - max.x, static_cast<float>(g_height) - max.y};
}

Vector2 Screen::visibleMax() {
    const float w = static_cast<float>(g_width), h = static_cast<float>(g_height);
    // Also keeps the divisions below away from zero.
    if (g_windowW <= 0 || g_windowH <= 0 || w <= 0 || h <= 0) {
        return {w, h};
    }
    // Reference pixels per window pixel, fitting the reference in; the window's size in them.
    const float scale = std::max(w / static_cast<float>(g_windowW), h / static_cast<float>(g_windowH));
    // For a 540 x 1200 window on 1080 x 1920 the scale is max(2, 1.6) = 2, so 1080 x 2400 is shown
    // and the upper corner is (1080, 2160).
    const float shownW = static_cast<float>(g_windowW) * scale,
                shownH = static_cast<float>(g_windowH) * scale;
    return {(w + shownW) / 2, (h + shownH) / 2};
}

} // namespace engine
