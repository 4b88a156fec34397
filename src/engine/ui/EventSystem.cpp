#include "engine/ui/EventSystem.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectMask.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace engine {

namespace {

struct EventSystemState : EngineState {
    WeakRef<EventSystem> current;
};

// An object counts as under itself, and null is under nothing, so a release over empty space
// clicks nobody.
bool IsUnder(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

bool HasEnabledMask(const GameObject& object) {
    if (!object.HasDrawKind(DrawKind::RectMask)) {
        return false;
    }
    const auto* mask = object.GetComponent<RectMask>();
    return mask && mask->enabled();
}

ScreenRect Intersect(const ScreenRect& a, const ScreenRect& b) {
    return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
            {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

// Depth first in drawing order: the last hit found is the top-most. `clip` is the rectangle the
// masks above allow, if any.
void HitInTree(GameObject& object, Vector2 p, const std::optional<ScreenRect>& clip, GameObject*& hit) {
    if (object.IsDestroyed() || !object.activeInHierarchy()) {
        return;
    }
    if (!clip || clip->Contains(p)) {
        for (const auto& c : object.components()) {
            Graphic* graphic = c->AsGraphic();
            if (graphic && graphic->raycastTarget && graphic->enabled() && !graphic->IsDestroyed() &&
                object.transform().IsRect() && ScreenRectOf(object.transform()).Contains(p)) {
                // Replaces a hit from a parent or an earlier sibling, and the children visited
                // below may replace it in turn. One matching graphic is enough, because the result
                // is the object.
                hit = &object;
                break;
            }
        }
    }
    if (object.childCount() == 0) {
        return;
    }
    std::optional<ScreenRect> inner = clip;
    if (object.transform().IsRect() && HasEnabledMask(object)) {
        const ScreenRect own = ScreenRectOf(object.transform());
        inner = clip ? Intersect(*clip, own) : own;
        if (!inner->Contains(p)) {
            return; // nothing under the mask can be hit here
        }
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        HitInTree(object.child(i), p, inner, hit);
    }
}

// Handlers of type H on the first object, from `object` up, that has any.
template <class H> std::vector<H*> FirstHandlersFrom(GameObject* object, GameObject** owner) {
    std::vector<H*> found;
    // An object whose handlers are all inactive or disabled is passed over, and the walk goes on
    // to its parent.
    for (; object; object = object->parent()) {
        for (const auto& c : object->components()) {
            if (auto* handler = dynamic_cast<H*>(c.get()); handler && c->IsActiveAndEnabled()) {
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

// A button that is not interactable still ends the walk, so pressing it does not reach another
// button further up.
Button* ButtonFrom(GameObject* object) {
    for (; object; object = object->parent()) {
        if (auto* button = object->GetComponent<Button>(); button && button->IsActiveAndEnabled()) {
            return button;
        }
    }
    return nullptr;
}

// Called anew for each event, so handlers disabled since the press are left out.
template <class H> std::vector<H*> HandlersOn(GameObject& object) {
    std::vector<H*> found;
    for (const auto& c : object.components()) {
        if (auto* handler = dynamic_cast<H*>(c.get()); handler && c->IsActiveAndEnabled()) {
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
    // Stable, so canvases of equal order stay in the order they were enabled; walked from the
    // back, the latest enabled is tried first.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        GameObject* hit = nullptr;
        HitInTree((*it)->gameObject(), p, std::nullopt, hit);
        if (hit) {
            return hit;
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI() {
    if (!Engine::TryCurrent()) {
        return false;
    }
    const InputFrame& f = Input::Unclaimed();
    if (!f.pointerDown && !f.ended) {
        return false;
    }
    return HitTest(f.position) != nullptr;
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
        const Vector2 at = Input::Unclaimed().position;
        if (GameObject* target = dragging_ ? dragObject_.Get() : nullptr) {
            PointerEvent event{at, pressedObject_.Get()};
            for (DragHandler* handler : HandlersOn<DragHandler>(*target)) {
                handler->OnEndDrag(event);
            }
        }
        CancelPress(at);
        down_ = false;
        dragging_ = false;
    }
    if (Engine* engine = Engine::TryCurrent()) {
        auto& state = engine->State<EventSystemState>();
        if (state.current.Get() == this) {
            state.current = {};
        }
    }
}

// The press belongs to the source: a clone that kept it would send moves and a release to the
// source's targets.
void EventSystem::OnCloned(const CloneMap&) {
    pressedObject_ = {};
    handlerObject_ = {};
    pressedButton_ = {};
    dragObject_ = {};
    down_ = false;
    dragging_ = false;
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
    // The UI hears every touch, those it claims from the game included.
    const InputFrame& f = Input::Unclaimed();
    if (f.began) {
        PointerDown(f.position);
    } else if (f.ended) {
        // A release away from the last position moved there first: a flick within one frame drags.
        if (down_) {
            PointerMoved(f.position);
        }
        PointerUp(f.position);
    } else if (down_ && f.pointerDown) {
        PointerMoved(f.position);
    }
}

void EventSystem::PointerDown(Vector2 position) {
    GameObject* hit = HitTest(position);
    // Set even when nothing was hit; the empty references then leave later moves and the release
    // without a target.
    down_ = true;
    dragging_ = false;
    pressPosition_ = position;
    lastPosition_ = position;
    pressedObject_ = WeakRef<GameObject>(hit);
    GameObject* owner = nullptr;
    std::vector<PointerHandler*> handlers = FirstHandlersFrom<PointerHandler>(hit, &owner);
    handlerObject_ = WeakRef<GameObject>(owner);
    GameObject* dragOwner = nullptr;
    FirstHandlersFrom<DragHandler>(hit, &dragOwner);
    dragObject_ = WeakRef<GameObject>(dragOwner);
    Button* button = ButtonFrom(hit);
    // Remembered even when not interactable. Press checks that again at the release, so a change
    // made during the hold counts.
    pressedButton_ = WeakRef<Button>(button);
    if (button && button->interactable) {
        button->pressed_ = true;
    }
    PointerEvent event{position, hit};
    for (PointerHandler* handler : handlers) {
        handler->OnPointerDown(event);
    }
}

void EventSystem::PointerMoved(Vector2 position) {
    GameObject* target = dragObject_.Get();
    if (!target || !target->activeInHierarchy()) {
        return;
    }
    if (!dragging_) {
        // Measured from the press point, not from the last position, so slow movement adds up.
        // Pressed at (100, 100), a pointer at (106, 108) is exactly 10 away and starts the drag.
        if (Vector2::Distance(position, pressPosition_) < kDragThreshold) {
            return;
        }
        dragging_ = true;
        // When another object takes the drag, such as a list around the pressed item, the press
        // ends now. When it is the same object, its release waits for PointerUp.
        if (target != handlerObject_.Get()) {
            CancelPress(position);
        }
        PointerEvent begin{position, pressedObject_.Get()};
        for (DragHandler* handler : HandlersOn<DragHandler>(*target)) {
            handler->OnBeginDrag(begin);
        }
        // Later movement counts from here, so the distance covered before the drag began is not
        // reported by OnDrag. After a start at (106, 108), a pointer at (106, 120) reports (0,
        // 12).
        lastPosition_ = position;
        return;
    }
    if (position == lastPosition_) {
        return;
    }
    PointerEvent event{position, pressedObject_.Get(), position - lastPosition_};
    lastPosition_ = position;
    for (DragHandler* handler : HandlersOn<DragHandler>(*target)) {
        handler->OnDrag(event);
    }
}

void EventSystem::CancelPress(Vector2 position) {
    if (GameObject* pressTarget = handlerObject_.Get()) {
        PointerEvent event{position, pressedObject_.Get()};
        for (PointerHandler* handler : HandlersOn<PointerHandler>(*pressTarget)) {
            handler->OnPointerUp(event);
        }
    }
    if (Button* button = pressedButton_.Get()) {
        button->pressed_ = false;
    }
    // Emptying both references makes a second call do nothing, so a press cancelled when its drag
    // began gets no second release when the drag ends.
    handlerObject_ = {};
    pressedButton_ = {};
}

void EventSystem::PointerUp(Vector2 position) {
    if (!down_) {
        return;
    }
    // Cleared before handlers run: if one of them disables this system, OnDisable finds no press
    // left to end.
    down_ = false;
    if (dragging_) {
        dragging_ = false;
        if (GameObject* target = dragObject_.Get()) {
            PointerEvent event{position, pressedObject_.Get()};
            for (DragHandler* handler : HandlersOn<DragHandler>(*target)) {
                handler->OnEndDrag(event);
            }
        }
        // A drag that belonged to the pressed object itself still lets it hear the release.
        CancelPress(position);
        pressedObject_ = {};
        dragObject_ = {};
        return;
    }
    // Tested before the handlers run, so both click decisions rest on what was under the pointer
    // at the release, even if a handler moves or hides something.
    GameObject* over = HitTest(position);
    PointerEvent event{position, pressedObject_.Get()};
    if (GameObject* target = handlerObject_.Get()) {
        bool stillOver = IsUnder(over, target);
        for (PointerHandler* handler : HandlersOn<PointerHandler>(*target)) {
            handler->OnPointerUp(event);
        }
        // A handler may have destroyed or hidden the object on release.
        if (stillOver && handlerObject_.Get() && target->activeInHierarchy()) {
            for (PointerHandler* handler : HandlersOn<PointerHandler>(*target)) {
                handler->OnPointerClick(event);
            }
        }
    }
    if (Button* button = pressedButton_.Get()) {
        button->pressed_ = false;
        // Being under the button is not enough: a release over a second button nested inside it
        // belongs to the inner one, and then neither is clicked.
        if (IsUnder(over, &button->gameObject()) && ButtonFrom(over) == button) {
            button->Press();
        }
    }
    pressedObject_ = {};
    handlerObject_ = {};
    pressedButton_ = {};
    dragObject_ = {};
}

} // namespace engine
