#pragma once

namespace engine {

// The analytics service. This game records nothing and sends nothing anywhere: starting it only
// notes that the player's consent allowed it.
class Analytics {
public:
    static void Initialize();
    static bool IsInitialized();
    // Back to not started (tests, the runner between scenarios).
    static void Reset();
};

} // namespace engine
