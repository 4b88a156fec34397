/*
 * Holds one switch's state, draws it and reports its changes. Flip goes through SetIsOn, which
 * redraws before it calls the listeners.
 */
#include "engine/ui/ConsentToggle.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {

void ConsentToggle::AddListener(Listener listener) {
    if (listener) {
        listeners_.push_back(std::move(listener));
    }
}

void ConsentToggle::SetIsOn(bool on) {
    if (on == isOn) {
        return;
    }
    isOn = on;
    Show();
    // The loop runs over a copy, so a listener that adds another one cannot invalidate it; the
    // added one is not part of this round.
    auto listeners = listeners_;
    for (const auto& listener : listeners) {
        listener(isOn, kind);
    }
}

void ConsentToggle::Awake() {
    if (auto* button = GetComponent<Button>()) {
        button->onClick.AddListener([this] { Flip(); });
    }
    Show();
}

void ConsentToggle::Show() {
    if (track) {
        track->color = isOn ? onColor : offColor;
    }
    if (knob) {
        knob->SetAnchoredPosition({isOn ? knobTravel : -knobTravel, 0});
    }
}

} // namespace engine
