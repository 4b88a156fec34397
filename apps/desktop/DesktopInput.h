#pragma once

// What the desktop window turns into engine input: keys, and window points on the reference screen.

#include "engine/Input.h"
#include "render/SceneRenderer.h"

#include <SDL2/SDL_keycode.h>

#include <optional>

namespace desktop {

// The engine key for an SDL key, or nothing for keys the game does not read.
std::optional<engine::Key> MapKey(SDL_Keycode key);

// A point of the window (in window coordinates, which differ from the renderer's pixels on a
// high-density screen) on the reference screen: origin bottom left, y up.
engine::Vector2 WindowToReference(const render::ScreenFit& fit, float windowX, float windowY, int windowW,
                                  int windowH, int outputW, int outputH);

} // namespace desktop
