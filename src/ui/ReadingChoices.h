#pragma once

// The player's choices of how the game reads: its language and the size of its texts. Each is
// saved, and the game scene is built again from the save (as after an import), so that every text
// is shown anew in the language and size chosen; the rules see the same keys.

#include "strings/Language.h"

// Saves the language ("language") and shows the game in it.
void ChooseLanguage(strings::Language language);
// Saves the text size (the index of scenes::kTextScales, "textSize") and shows the game at it.
void ChooseTextSize(int choice);
