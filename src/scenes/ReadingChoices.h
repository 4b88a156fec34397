#pragma once

// The player's choices of how the game reads: its language and the size of its texts. Each is
// saved and shown at once on the running scene (relabelled in place: no rule runs again, nothing
// of the game changes); scenes built later read it from the save.

#include "strings/Language.h"

namespace scenes {

// Saves the language ("language") and shows the game in it.
void ChooseLanguage(strings::Language language);
// Saves the text size (the index of kTextScales, "textSize") and shows the game at it.
void ChooseTextSize(int choice);

} // namespace scenes
