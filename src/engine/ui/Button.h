#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Engine;

// A pressable widget: a release over the button it went down on calls onClick, while interactable.
// Every click, by touch or from code, first plays the engine's click sound (SetClickSound).
class Button : public Component {
public:
    static constexpr DrawKind kDrawKind = DrawKind::Button;
    // The sound (a name of Audio's bank) every button of `engine` plays when clicked; empty: none.
    static void SetClickSound(Engine& engine, std::string sound);

    using ButtonClickedEvent = engine::ButtonClickedEvent;

    bool interactable = true;
    ButtonClickedEvent onClick;
    // Tints of the target graphic for the renderer.
    Color normalColor = Color::White();
    Color pressedColor = Color::FromBytes(200, 200, 200);
    Color disabledColor = Color::FromBytes(200, 200, 200, 128);
    Graphic* targetGraphic = nullptr;

    // The pointer is down on it now.
    bool pressed() const { return pressed_; }
    // The tint the renderer applies to the target graphic now.
    Color currentTint() const;
    // A click from code (tests, the scenario runner): calls onClick if interactable and active.
    // Returns whether it did.
    bool Press();

    void OnDisable() override { pressed_ = false; }
    void OnCloned(const CloneMap& map) override;

    std::string_view TypeName() const override { return "Button"; }

private:
    friend class EventSystem;
    bool pressed_ = false;
};

} // namespace engine
