/*
 * Keeps a per-engine list of enabled canvases and sizes the root ones to the visible screen.
 * OnEnable adds a canvas to the list and then fits it, OnDisable takes it out, and the two static
 * functions walk that list instead of the scene.
 */
#include "engine/ui/Canvas.h"

#include "engine/Engine.h"
#include "engine/Input.h"

#include <algorithm>

namespace engine {

namespace {

// The enabled canvases, kept as they come and go, so that a hit test does not search the scene.
struct CanvasRegistry : EngineState {
    std::vector<Canvas*> enabled;
};

// Only an active and enabled outer canvas counts, so a nested canvas acts as a root while the ones
// around it are disabled.
bool InsideAnotherCanvas(const Canvas& canvas) {
    for (const GameObject* p = canvas.gameObject().parent(); p; p = p->parent()) {
        if (const auto* outer = p->GetComponent<Canvas>(); outer && outer->IsActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

} // namespace

std::vector<Canvas*> Canvas::RootCanvases() {
    std::vector<Canvas*> roots;
    if (Engine* engine = Engine::TryCurrent()) {
        for (Canvas* c : engine->State<CanvasRegistry>().enabled) {
            if (c->IsActiveAndEnabled() && !InsideAnotherCanvas(*c)) {
                roots.push_back(c);
            }
        }
    }
    return roots;
}

void Canvas::FitRootCanvases() {
    if (Engine* engine = Engine::TryCurrent()) {
        for (Canvas* c : engine->State<CanvasRegistry>().enabled) {
            c->FitToScreen();
        }
    }
}

void Canvas::FitToScreen() {
    if (!matchScreen || !IsActiveAndEnabled() || InsideAnotherCanvas(*this)) {
        return;
    }
    const Vector2 min = Screen::visibleMin(), max = Screen::visibleMax();
    Transform& t = transform();
    const Vector2 size = max - min;
    const Vector2 centre = (min + max) / 2;
    // Writes only when something differs. A visible area from (-100, 0) to (1180, 1920) gives size
    // 1280 x 1920 and centre (540, 960).
    if (t.sizeDelta() != size || t.anchoredPosition() != centre) {
        t.SetSizeDelta(size);
        t.SetAnchoredPosition(centre);
    }
}

void Canvas::OnEnable() {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->State<CanvasRegistry>().enabled.push_back(this);
    }
    FitToScreen();
}

void Canvas::OnDisable() {
    if (Engine* engine = Engine::TryCurrent()) {
        std::erase(engine->State<CanvasRegistry>().enabled, this);
    }
}

} // namespace engine
