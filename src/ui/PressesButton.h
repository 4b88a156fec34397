#pragma once

#include "engine/Component.h"
#include "engine/ui/ButtonStandIn.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Button;
}

// A widget that does what another button does: a click on it presses `target` as a press of the
// target itself would (its sound, its listeners), and only while the target takes presses (active
// and interactable). The offer badge over the Shop button opens the shop this way.
class PressesButton : public engine::Component, public engine::PointerHandler, public engine::ButtonStandIn {
public:
    engine::Button* target = nullptr;

    const engine::Button* standsFor() const override { return target; }

    void OnPointerClick(const engine::PointerEvent& event) override;

    std::string_view TypeName() const override { return "PressesButton"; }
};
