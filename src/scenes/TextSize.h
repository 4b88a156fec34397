#pragma once

// The player's text size: the scale each choice of the settings row "TextSize" draws texts at.

#include <array>

namespace scenes {

// 100 %, 125 % and 150 %, by the saved choice ("textSize").
inline constexpr std::array<float, 3> kTextScales = {1.0f, 1.25f, 1.5f};

// The scale of a saved choice; 1 for a choice there is none of.
float TextScaleOf(int choice);
// The saved choice, put in use for the scenes built from now on.
void UseChosenTextSize();

} // namespace scenes
