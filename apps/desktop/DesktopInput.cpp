#include "DesktopInput.h"

namespace desktop {

std::optional<engine::Key> MapKey(SDL_Keycode key) {
    switch (key) {
    case SDLK_SPACE:
        return engine::Key::Space;
    case SDLK_RIGHT:
        return engine::Key::Right;
    case SDLK_LEFT:
        return engine::Key::Left;
    case SDLK_UP:
        return engine::Key::Up;
    case SDLK_DOWN:
        return engine::Key::Down;
    case SDLK_ESCAPE:
        return engine::Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return engine::Key::Return;
    case SDLK_BACKSPACE:
        return engine::Key::Backspace;
    case SDLK_F1:
        return engine::Key::F1;
    default:
        return std::nullopt;
    }
}

std::optional<StageKey> MapStageKey(SDL_Keycode key, bool developerKeys) {
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_t:
        return StageKey::Throw;
    case SDLK_SPACE:
        return developerKeys ? std::nullopt : std::optional<StageKey>(StageKey::Throw);
    case SDLK_s:
    case SDLK_DOWN:
        return StageKey::Swipe;
    case SDLK_m:
    case SDLK_ESCAPE:
        return StageKey::Menu;
    default:
        return std::nullopt;
    }
}

engine::Vector2 WindowToReference(const render::ScreenFit& fit, float windowX, float windowY, int windowW,
                                  int windowH, int outputW, int outputH) {
    // The fit works in output pixels, so the point is scaled first: a window 540 wide with 1080
    // pixels gives 2, and x 100 becomes 200. A zero window size gives 1, avoiding a division by
    // zero.
    const float sx = windowW > 0 ? static_cast<float>(outputW) / static_cast<float>(windowW) : 1.0f;
    const float sy = windowH > 0 ? static_cast<float>(outputH) / static_cast<float>(windowH) : 1.0f;
    return fit.ToReference(windowX * sx, windowY * sy);
}

} // namespace desktop
