#include "ui/PressesButton.h"

#include "engine/ui/Button.h"

void PressesButton::OnPointerClick(const engine::PointerEvent&) {
    // Button::Press itself refuses a button that is hidden or not interactable (the tutorial's
    // disabled menu buttons).
    if (target) {
        target->Press();
    }
}
