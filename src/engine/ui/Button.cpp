#include "engine/ui/Button.h"

namespace engine {

Color Button::currentTint() const {
    if (!interactable) {
        return disabledColor;
    }
    return pressed_ ? pressedColor : normalColor;
}

bool Button::Press() {
    if (!interactable || !IsActiveAndEnabled()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

void Button::OnCloned(const CloneMap& map) {
    pressed_ = false;
    if (targetGraphic) {
        targetGraphic = static_cast<Graphic*>(map.Remap<Component>(targetGraphic));
    }
}

} // namespace engine
