#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class Image;
} // namespace engine

// A choice of the settings panel: a few labelled options side by side, the chosen one
// highlighted. A press on an option chooses it and tells onChoose its index; Select shows a choice
// without telling (the row's owner showing what is saved).
class SettingsChoice : public engine::Component {
public:
    struct Option {
        engine::Button* button = nullptr;
        engine::Image* back = nullptr;
    };
    std::vector<Option> Options;
    engine::Color chosenColor = engine::Color::White();
    engine::Color otherColor = engine::Color::White();
    std::function<void(int)> onChoose;

    // Out of range: nothing is highlighted.
    void Select(int index);
    void Choose(int index);
    int chosen() const { return chosen_; }

    std::string_view TypeName() const override { return "SettingsChoice"; }

private:
    int chosen_ = -1;
};
