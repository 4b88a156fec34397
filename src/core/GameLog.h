#pragma once

#include "engine/LogCategory.h"

// The game's subsystems as log categories: each line the game writes names the one it comes from.
namespace gamelog {
// Start-up: the boot scene, consent, scene building.
inline constexpr engine::LogCategory Boot{"boot"};
// Reading the game's data folder.
inline constexpr engine::LogCategory Data{"data"};
// Throwing money, swipes, levels, steps and bosses.
inline constexpr engine::LogCategory Play{"play"};
// Upgrades, boosters, the shop, influence and achievements.
inline constexpr engine::LogCategory Economy{"economy"};
// Time rewards and the network clock.
inline constexpr engine::LogCategory Rewards{"rewards"};
// Menus, pop-ups and buttons.
inline constexpr engine::LogCategory Ui{"ui"};
// The save's restore points, recovery, export and import.
inline constexpr engine::LogCategory Save{"save"};
// The string tables of the player's language.
inline constexpr engine::LogCategory Strings{"strings"};
} // namespace gamelog
