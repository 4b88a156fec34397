#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"

#include <memory>

// The vibration button: shows whether the haptic pulses are on ("Vib" 0, also when absent) or off
// ("Vib" 1) and switches them; turning them on gives one warning pulse to feel. Any other stored
// value leaves the button's picture and the haptics as they are, and the button does nothing.
class TogVib : public engine::Component {
public:
    std::shared_ptr<engine::Texture> IphoneVib;
    std::shared_ptr<engine::Texture> IphoneNotVib;
    // The object whose image shows the state.
    engine::GameObject* Iphone = nullptr;

    void Start() override;
    // The vibration button was pressed.
    void Vibration();
    std::string_view TypeName() const override { return "TogVib"; }

private:
    void Show(const std::shared_ptr<engine::Texture>& picture);
};
