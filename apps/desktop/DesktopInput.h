#pragma once

// What the desktop window turns into engine input: keys, and window points on the reference screen.

#include "engine/Input.h"
#include "render/SceneRenderer.h"

#include <SDL2/SDL_keycode.h>

#include <optional>

namespace desktop {

// The engine key for an SDL key, or nothing for keys the game does not read.
std::optional<engine::Key> MapKey(SDL_Keycode key);

// What a key does for a player without a pointer: throw as a tap on the stage's centre would, swipe
// as a finger up the stage would, or press the menu's button (open it, or close what is open).
enum class StageKey { Throw, Swipe, Menu };

// Enter, T and Space throw (Space not while the developer keys are on: it is theirs), S and the down
// arrow swipe, M and Escape press the menu's button.
std::optional<StageKey> MapStageKey(SDL_Keycode key, bool developerKeys);

// A point of the window (in window coordinates, which differ from the renderer's pixels on a
// high-density screen) on the reference screen: origin bottom left, y up.
engine::Vector2 WindowToReference(const render::ScreenFit& fit, float windowX, float windowY, int windowW,
                                  int windowH, int outputW, int outputH);

} // namespace desktop
