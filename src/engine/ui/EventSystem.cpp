#include "engine/ui/EventSystem.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct EventSystemState : EngineState {
    WeakRef<EventSystem> current;
};

bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

// Depth first in drawing order: the last hit found is the top-most.
void HitInTree(GameObject& object, Vector2 p, GameObject*& hit) {
    if (object.IsDestroyed() || !object.activeInHierarchy()) {
        return;
    }
    for (const auto& c : object.components()) {
        Graphic* graphic = c->AsGraphic();
        if (graphic && graphic->raycastTarget && graphic->enabled() && !graphic->IsDestroyed() &&
            object.transform().IsRect() && ScreenRectOf(object.transform()).Contains(p)) {
            hit = &object;
            break;
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        HitInTree(object.child(i), p, hit);
    }
}

// Handlers on the first object, from `object` up, that has any.
std::vector<PointerHandler*> HandlersFrom(GameObject* object, GameObject** owner) {
    std::vector<PointerHandler*> found;
    for (; object; object = object->parent()) {
        for (const auto& c : object->components()) {
            if (auto* handler = dynamic_cast<PointerHandler*>(c.get()); handler && c->IsActiveAndEnabled()) {
                found.push_back(handler);
            }
        }
        if (!found.empty()) {
            *owner = object;
            return found;
        }
    }
    *owner = nullptr;
    return found;
}

Button* ButtonFrom(GameObject* object) {
    for (; object; object = object->parent()) {
        if (auto* button = object->GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
            return button;
        }
    }
    return nullptr;
}

std::vector<PointerHandler*> HandlersOn(GameObject& object) {
    std::vector<PointerHandler*> found;
    for (const auto& c : object.components()) {
        if (auto* handler = dynamic_cast<PointerHandler*>(c.get()); handler && c->IsActiveAndEnabled()) {
            found.push_back(handler);
        }
    }
    return found;
}

} // namespace

GameObject* EventSystem::HitTest(Vector2 p) {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return nullptr;
    }
    std::vector<Canvas*> canvases = Canvas::RootCanvases();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        GameObject* hit = nullptr;
        HitInTree((*it)->gameObject(), p, hit);
        if (hit) {
            return hit;
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI() {
    if (!Engine::TryCurrent() || Input::touchCount() == 0) {
        return false;
    }
    return HitTest(Input::PointerPosition()) != nullptr;
}

EventSystem* EventSystem::current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->State<EventSystemState>().current.Get() : nullptr;
}

void EventSystem::OnEnable() {
    auto& state = Engine::Current().State<EventSystemState>();
    if (!state.current.Get()) {
        state.current = WeakRef<EventSystem>(this);
    }
}

void EventSystem::OnDisable() {
    if (down_) {
        // The press ends with the system: handlers get their release, nobody is clicked.
        if (GameObject* target = handlerObject_.Get()) {
            PointerEvent event{Input::PointerPosition(), pressedObject_.Get()};
            for (PointerHandler* handler : HandlersOn(*target)) {
                handler->OnPointerUp(event);
            }
        }
        if (Button* button = pressedButton_.Get()) {
            button->pressed_ = false;
        }
        down_ = false;
    }
    if (Engine* engine = Engine::TryCurrent()) {
        auto& state = engine->State<EventSystemState>();
        if (state.current.Get() == this) {
            state.current = {};
        }
    }
}

void EventSystem::OnCloned(const CloneMap&) {
    pressedObject_ = {};
    handlerObject_ = {};
    pressedButton_ = {};
    down_ = false;
}

void EventSystem::Update() {
    if (current() != this) {
        // Another one came first; take over if it went away.
        auto& state = Engine::Current().State<EventSystemState>();
        if (state.current.Get()) {
            return;
        }
        state.current = WeakRef<EventSystem>(this);
    }
    if (Input::PointerBegan()) {
        PointerDown(Input::PointerPosition());
    } else if (Input::PointerEnded()) {
        PointerUp(Input::PointerPosition());
    }
}

void EventSystem::PointerDown(Vector2 position) {
    GameObject* hit = HitTest(position);
    down_ = true;
    pressedObject_ = WeakRef<GameObject>(hit);
    GameObject* owner = nullptr;
    std::vector<PointerHandler*> handlers = HandlersFrom(hit, &owner);
    handlerObject_ = WeakRef<GameObject>(owner);
    Button* button = ButtonFrom(hit);
    pressedButton_ = WeakRef<Button>(button);
    if (button && button->interactable) {
        button->pressed_ = true;
    }
    PointerEvent event{position, hit};
    for (PointerHandler* handler : handlers) {
        handler->OnPointerDown(event);
    }
}

void EventSystem::PointerUp(Vector2 position) {
    if (!down_) {
        return;
    }
    down_ = false;
    GameObject* over = HitTest(position);
    PointerEvent event{position, pressedObject_.Get()};
    if (GameObject* target = handlerObject_.Get()) {
        bool stillOver = IsUnder(over, target);
        for (PointerHandler* handler : HandlersOn(*target)) {
            handler->OnPointerUp(event);
        }
        // A handler may have destroyed or hidden the object on release.
        if (stillOver && handlerObject_.Get() && target->activeInHierarchy()) {
            for (PointerHandler* handler : HandlersOn(*target)) {
                handler->OnPointerClick(event);
            }
        }
    }
    if (Button* button = pressedButton_.Get()) {
        button->pressed_ = false;
        if (IsUnder(over, &button->gameObject()) && ButtonFrom(over) == button) {
            button->Press();
        }
    }
    pressedObject_ = {};
    handlerObject_ = {};
    pressedButton_ = {};
}

} // namespace engine
