#include "engine/ui/DirectPress.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace engine {

namespace {

std::vector<PointerHandler*> PointerHandlersOn(GameObject& object) {
    std::vector<PointerHandler*> handlers;
    for (const auto& c : object.components()) {
        if (auto* handler = dynamic_cast<PointerHandler*>(c.get()); handler && c->IsActiveAndEnabled()) {
            handlers.push_back(handler);
        }
    }
    return handlers;
}

PointerEvent EventOn(GameObject& object) {
    Vector2 at = object.transform().position().XY();
    if (object.transform().IsRect()) {
        const ScreenRect r = ScreenRectOf(object.transform());
        at = (r.min + r.max) * 0.5f;
    }
    return {at, &object};
}

} // namespace

DirectPressCheck CheckDirectPress(const GameObject& object) {
    auto* button = object.GetComponent<Button>();
    const bool hasHandler = object.GetComponent<PointerHandler>() != nullptr;
    if (!button && !hasHandler) {
        return DirectPressCheck::NoButton;
    }
    if (!object.activeInHierarchy() || (button && !button->enabled())) {
        return DirectPressCheck::Inactive;
    }
    if (button && !button->interactable) {
        return DirectPressCheck::NotInteractable;
    }
    return DirectPressCheck::Pressable;
}

void PointerDownOn(GameObject& object) {
    const PointerEvent event = EventOn(object);
    for (PointerHandler* handler : PointerHandlersOn(object)) {
        handler->OnPointerDown(event);
    }
}

void PointerUpOn(GameObject& object) {
    const PointerEvent event = EventOn(object);
    for (PointerHandler* handler : PointerHandlersOn(object)) {
        handler->OnPointerUp(event);
    }
    if (!object.activeInHierarchy()) {
        return;
    }
    for (PointerHandler* handler : PointerHandlersOn(object)) {
        handler->OnPointerClick(event);
    }
    if (auto* button = object.GetComponent<Button>()) {
        button->Press();
    }
}

} // namespace engine
