#pragma once

// Plays the background music while the game scene runs: the loop of the kind of location the
// player's level is at, at the level the settings give it ("musicOff", "musicLevel"); the sound
// switch of the header silences it with every other sound through the master volume. The music
// itself is made on the output's thread (MusicGenerator); this only tells it what to play.

#include "engine/Component.h"
#include "sound/MusicGenerator.h"

#include <memory>

class BackgroundMusic : public engine::Component {
public:
    // The level of the music when the player has not chosen one.
    static constexpr float kDefaultLevel = 0.7f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The process's one music, installed as the sound output's stream the first time.
    static sound::MusicGenerator& Music();
    // The level the saved settings ask for, 0 when the music is off.
    static float SavedLevel();

    std::string_view TypeName() const override { return "BackgroundMusic"; }
};
