#pragma once

// The game's sounds: made in code (SoundDesigns.cpp) the first time each plays, mixed by the engine,
// and all silent while the volume setting ("Vol") is off.
//
// One line plays one, from any component of the game:
//
//     GameSounds::Play(GameSound::Buy);
//
// Wired already: the throw (Clicker), the coin into the step, the step completed, the boss battle's
// start, won and lost, the new level (LevelManager), and the click of every button (the engine's
// Button). For their features to call at the moment the player sees it happen: Buy (an upgrade, item
// or property paid for), Claim (a pop-up's reward paid) and Booster (a booster starts).

#include <string_view>

namespace engine {
class Engine;
}

enum class GameSound { Throw, Coin, Step, Boss, Won, Lost, LevelUp, Buy, Claim, Booster, Rain, Button };

class GameSounds {
public:
    static void Play(GameSound sound);
    // The coin into the step: a note higher as the step fills (`fill` from 0 to 1), on a scale.
    static void PlayCoin(float fill);
    // A bill of the money rain landing: a soft drop, each a note of its own on a pentatonic scale,
    // so that the rain patters under the taps instead of hissing.
    static void PlayRainDrop();
    // The sound's name in the engine's bank and in scenario files: "throw", "coin", "step", "boss",
    // "won", "lost", "levelup", "buy", "claim", "booster", "rain", "button".
    static std::string_view Name(GameSound sound);
    // Registers every sound (once a process) and gives every button of `engine` its click.
    static void Register(engine::Engine& engine);
};
