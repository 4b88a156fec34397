#include "ui/SettingsSwitch.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void SettingsSwitch::Set(bool on) {
    on_ = on;
    if (Back) {
        Back->color = on ? onColor : offColor;
    }
    if (Knob) {
        const engine::Vector2 at = Knob->anchoredPosition();
        Knob->SetAnchoredPosition({on ? knobOffset : -knobOffset, at.y});
    }
    if (Word) {
        Word->text = on ? onWord : offWord;
        // The word stands on the side the knob leaves free.
        engine::Transform& t = Word->transform();
        t.SetAnchoredPosition({on ? -knobOffset / 2 : knobOffset / 2, t.anchoredPosition().y});
    }
}

void SettingsSwitch::Flip() {
    Set(!on_);
    if (onChange) {
        onChange(on_);
    }
}
