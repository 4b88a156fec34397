#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Image;
class Text;
class Transform;
} // namespace engine

// An on/off switch of the settings panel: a track coloured by its state, a knob that sits at the
// right end when on, and the state's word on the free side. A press flips it and tells onChange;
// Set shows a state without telling (the row's owner showing what is saved).
class SettingsSwitch : public engine::Component {
public:
    engine::Button* Track = nullptr;
    engine::Image* Back = nullptr;
    engine::Transform* Knob = nullptr;
    engine::Text* Word = nullptr;
    engine::Color onColor = engine::Color::White();
    engine::Color offColor = engine::Color::White();
    std::string onWord, offWord;
    // How far the knob sits from the track's middle, either way.
    float knobOffset = 0;
    std::function<void(bool)> onChange;

    void Set(bool on);
    void Flip();
    bool on() const { return on_; }

    std::string_view TypeName() const override { return "SettingsSwitch"; }

private:
    bool on_ = false;
};
