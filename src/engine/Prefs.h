#pragma once

#include <string_view>

namespace engine {

class PreferenceStore;

// The running game's preference store, the way game code reads and writes its saved keys.
// The platform hands the engine its store (Engine::SetPreferences); without one the engine keeps
// an in-memory store.
class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static bool HasKey(std::string_view key);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void DeleteKey(std::string_view key);
    // Flushes to permanent storage; false (already logged) when the write failed.
    static bool Save();
    // How many times Save() was called since the program began: the game's own flushes, not the
    // platform's (those go to the store directly). Tools read it; the game never does.
    static long long SaveCount();
    static PreferenceStore& Store();
};

} // namespace engine
