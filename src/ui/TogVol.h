#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Texture.h"

#include <memory>

// The sound button: shows whether the game's sound is on ("Vol" 0, also when absent) or off
// ("Vol" 1) and switches it. Any other stored value leaves the button's picture and the volume as
// they are, and the button does nothing.
class TogVol : public engine::Component {
public:
    std::shared_ptr<engine::Texture> VolOn;
    std::shared_ptr<engine::Texture> VolOff;
    // The object whose image shows the state.
    engine::GameObject* Volume = nullptr;

    void Start() override;
    // The sound button was pressed.
    void VolumeActive();
    std::string_view TypeName() const override { return "TogVol"; }

private:
    void Show(const std::shared_ptr<engine::Texture>& picture);
};
