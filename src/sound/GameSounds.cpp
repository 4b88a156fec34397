#include "sound/GameSounds.h"

#include "engine/Audio.h"
#include "engine/ui/Button.h"
#include "sound/SoundDesigns.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::string_view kNames[] = {"throw",   "coin", "step",  "boss",    "won",  "lost",
                                       "levelup", "buy",  "claim", "booster", "rain", "button"};
static_assert(std::size(kNames) == static_cast<std::size_t>(GameSound::Button) + 1, "a name for every sound");

} // namespace

std::string_view GameSounds::Name(GameSound sound) {
    return kNames[static_cast<std::size_t>(sound)];
}

void GameSounds::Play(GameSound sound) {
    engine::Audio::Play(Name(sound));
}

void GameSounds::PlayCoin(float fill) {
    // A major pentatonic scale over an octave: any two coins in a row sound well together.
    static constexpr int kSemitones[] = {0, 2, 4, 7, 9, 12};
    constexpr int kNotes = static_cast<int>(std::size(kSemitones));
    const float f = std::isfinite(fill) ? std::clamp(fill, 0.0f, 1.0f) : 0.0f;
    // Half full gives note 3, 7 semitones up, a pitch of about 1.5. Full gives 6, one past the
    // end, so it is held at 5, the octave, a pitch of 2.
    const int note = std::min(kNotes - 1, static_cast<int>(f * kNotes));
    engine::Audio::Play(Name(GameSound::Coin), std::exp2(static_cast<float>(kSemitones[note]) / 12.0f));
}

void GameSounds::PlayRainDrop() {
    // Two octaves of a major pentatonic scale, walked in a fixed scrambled order: no draw from the
    // game's random numbers, and no two drops in a row on the same note.
    static constexpr int kSemitones[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    static constexpr int kOrder[] = {3, 7, 1, 5, 9, 0, 6, 2, 8, 4, 7, 3, 9, 1, 5, 2};
    static unsigned drop = 0;
    const int note = kSemitones[kOrder[drop++ % std::size(kOrder)]];
    engine::Audio::Play(Name(GameSound::Rain), std::exp2(static_cast<float>(note) / 12.0f));
}

void GameSounds::Register(engine::Engine& engine) {
    static bool registered = false;
    if (!registered) {
        for (const sound::SoundDesign& design : sound::Designs()) {
            engine::Audio::Register(std::string(Name(design.sound)), design.make, design.settings);
        }
        registered = true;
    }
    engine::Button::SetClickSound(engine, std::string(Name(GameSound::Button)));
}
