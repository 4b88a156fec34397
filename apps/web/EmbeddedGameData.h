#pragma once

// The game's data files as the build read them from data/ (EmbedGameData.cmake writes their
// texts into EmbeddedGameData.cpp), sorted by name.

#include "scenes/GameData.h"

#include <span>

std::span<const scenes::DataFileText> EmbeddedGameData();
