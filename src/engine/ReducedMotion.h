#pragma once

// Reduced motion: whether the drawing shows the scene calm. A calm drawing shows the camera at
// rest through its shakes, a flash as a short fade, blinking lights steady and the big particle
// bursts thinned out. The scene itself moves as it always does (the camera still shakes, the
// particle systems and blinkers still run): only the drawing reads this switch, so nothing a
// player keeps changes with it.
//
// The game sets it from the player's choice. Until the player has chosen, the device's own wish
// starts it (a browser's prefers-reduced-motion), asked of the platform's backend (Platform.h).
// Main thread only.

#include <memory>

namespace engine {

class ReducedMotionBackend {
public:
    virtual ~ReducedMotionBackend() = default;
    // Whether the device asks apps for less motion, as it says now.
    virtual bool DevicePrefersReducedMotion() = 0;
};

class ReducedMotion {
public:
    // Whether frames are drawn calm; off until the game says otherwise.
    static bool On();
    static void Set(bool on);

    // The device's own wish, from the installed backend (the platform's, made on first use).
    static bool DevicePrefers();
    // Installs a backend (null: the platform's again) and returns the one it replaces.
    static std::shared_ptr<ReducedMotionBackend> SetBackend(std::shared_ptr<ReducedMotionBackend> backend);
};

} // namespace engine
