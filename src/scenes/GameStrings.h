#pragma once

// The string tables of the data folder (strings/<code>.json) put in use, and the language the
// player reads chosen: the one saved in the settings, else the device's.

#include "scenes/GameData.h"
#include "strings/Language.h"

#include <string>

namespace scenes {

// Installs every table the data holds. False, after logging what is wrong and where, when the
// English one is missing or a table is not an object of texts.
bool InstallStrings(const GameData& data);
// The tables of the data folder `dataDir`, unless tables are installed already: for what speaks
// to the player before, or without, the game's scenes (the save commands' recovery notice).
bool EnsureStrings(const std::string& dataDir);
// The saved choice ("language") if there is one, else the device's language.
strings::Language ChosenLanguage();
// Puts the chosen language in use.
void UseChosenLanguage();

} // namespace scenes
