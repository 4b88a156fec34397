/*
 * Turns a click into a sound followed by the listeners' calls, and picks the tint for the button's
 * state. The sound's name lives in per-engine state, so the buttons of one engine share it.
 */
#include "engine/ui/Button.h"

#include "engine/Audio.h"
#include "engine/Engine.h"

namespace engine {

namespace {

struct ClickSound : EngineState {
    std::string name;
};

} // namespace

void Button::SetClickSound(Engine& engine, std::string sound) {
    engine.State<ClickSound>().name = std::move(sound);
}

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
    if (Engine* engine = Engine::TryCurrent()) {
        if (const std::string& sound = engine->State<ClickSound>().name; !sound.empty()) {
            Audio::Play(sound);
        }
    }
    onClick.Invoke();
    return true;
}

// A clone starts unpressed, and its target graphic goes through the map so that it does not keep
// tinting the source's.
void Button::OnCloned(const CloneMap& map) {
    pressed_ = false;
    if (targetGraphic) {
        targetGraphic = static_cast<Graphic*>(map.Remap<Component>(targetGraphic));
    }
}

} // namespace engine
