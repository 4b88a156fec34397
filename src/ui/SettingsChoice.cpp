#include "ui/SettingsChoice.h"

#include "engine/ui/Image.h"

void SettingsChoice::Select(int index) {
    const bool inRange = index >= 0 && static_cast<std::size_t>(index) < Options.size();
    chosen_ = inRange ? index : -1;
    for (std::size_t i = 0; i < Options.size(); ++i) {
        if (Options[i].back) {
            Options[i].back->color = static_cast<int>(i) == chosen_ ? chosenColor : otherColor;
        }
    }
}

void SettingsChoice::Choose(int index) {
    Select(index);
    if (chosen_ >= 0 && onChoose) {
        onChoose(chosen_);
    }
}
