#include "sound/SoundDesigns.h"

#include "sound/Synth.h"

#include <cmath>

namespace sound {

namespace {

using engine::AudioClip;

// The frequency of a note by its MIDI number (69: A4, 440 Hz; 72: C5).
float Hz(int note) {
    return 440.0f * std::exp2(static_cast<float>(note - 69) / 12.0f);
}

// A small metal bell: the coin, the register's ching, the sparkles.
Tone Bell(float at, int note, float gain, float decay) {
    return Tone{.at = at,
                .length = decay * 1.2f,
                .from = Hz(note),
                .gain = gain,
                .envelope = {0.001f, 0, decay},
                .fmRatio = 3.01f,
                .fmIndex = 1.1f};
}

// A soft brass note: a square rounded off by a low-pass, with a little vibrato once it holds.
Tone Brass(float at, float length, int note, float gain, float decay) {
    return Tone{.at = at,
                .length = length,
                .from = Hz(note),
                .wave = Wave::Square,
                .gain = gain,
                .envelope = {0.012f, length * 0.3f, decay},
                .vibratoRate = 5.5f,
                .vibratoDepth = 0.005f,
                .lowpass = 2400};
}

// A paper bill flicked into the air: noise rushing up in pitch, and the snap of the hand.
AudioClip Throw() {
    Synth s(0.16f);
    s.Add(Noise{.length = 0.14f, .from = 1200, .to = 3800, .q = 1.2f, .envelope = {0.018f, 0.012f, 0.1f}});
    s.Add(Noise{.length = 0.025f, .from = 5500, .q = 0.9f, .gain = 0.6f, .envelope = {0.0015f, 0, 0.02f}});
    return s.Finish();
}

// A coin dropping into the step: one bright, short tink with a higher glint.
AudioClip Coin() {
    Synth s(0.3f);
    s.Add(Bell(0, 88, 1, 0.22f));
    s.Add(Tone{.length = 0.16f, .from = Hz(100), .gain = 0.35f, .envelope = {0.001f, 0, 0.09f}});
    return s.Finish();
}

// A step passed: a quick rising arpeggio, its top note ringing with a sparkle over it.
AudioClip Step() {
    Synth s(0.8f);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.06f * static_cast<float>(i);
        const bool last = i == 3;
        const float length = last ? 0.6f : 0.2f;
        s.Add(Brass(at, length, notes[i], 0.5f, last ? 0.45f : 0.15f));
        s.Add(Tone{.at = at,
                   .length = length,
                   .from = Hz(notes[i]),
                   .wave = Wave::Triangle,
                   .gain = 0.4f,
                   .envelope = {0.005f, 0, last ? 0.5f : 0.18f}});
    }
    s.Add(Bell(0.18f, 96, 0.25f, 0.35f));
    return s.Finish();
}

// The boss battle begins: three drum hits, then a low minor chord swelling under the title.
AudioClip Boss() {
    Synth s(1.4f);
    const float hits[] = {0, 0.2f, 0.4f};
    for (float at : hits) {
        const bool big = at > 0.3f;
        s.Add(Tone{.at = at,
                   .length = big ? 0.7f : 0.4f,
                   .from = 130,
                   .to = 45,
                   .gain = big ? 1.2f : 1.0f,
                   .envelope = {0.002f, 0.02f, big ? 0.55f : 0.3f}});
        s.Add(Noise{
            .at = at, .length = 0.06f, .from = 900, .q = 0.7f, .gain = 0.5f, .envelope = {0.001f, 0, 0.05f}});
    }
    for (int note : {45, 48, 52, 57}) {
        s.Add(Tone{.at = 0.4f,
                   .length = 1.0f,
                   .from = Hz(note),
                   .wave = Wave::Saw,
                   .gain = 0.3f,
                   .envelope = {0.05f, 0.35f, 0.55f},
                   .vibratoRate = 5.5f,
                   .vibratoDepth = 0.004f,
                   .lowpass = 900});
    }
    return s.Finish();
}

// The boss beaten: a fanfare up to a held note over a major chord, with a shimmer of cymbal.
AudioClip Won() {
    Synth s(1.1f);
    const int lead[] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        s.Add(Brass(0.09f * static_cast<float>(i), 0.14f, lead[i], 0.6f, 0.12f));
    }
    s.Add(Brass(0.27f, 0.8f, 79, 0.7f, 0.5f));
    for (int note : {72, 76}) {
        s.Add(Tone{.at = 0.27f,
                   .length = 0.8f,
                   .from = Hz(note),
                   .wave = Wave::Triangle,
                   .gain = 0.35f,
                   .envelope = {0.02f, 0.3f, 0.45f}});
    }
    s.Add(Noise{
        .at = 0.27f, .length = 0.7f, .from = 7000, .q = 0.6f, .gain = 0.2f, .envelope = {0.002f, 0, 0.55f}});
    return s.Finish();
}

// The boss battle lost: a sad trombone, three falling notes and a last one sagging with a wobble.
AudioClip Lost() {
    Synth s(1.4f);
    const int notes[] = {67, 66, 65};
    for (int i = 0; i < 3; ++i) {
        s.Add(Tone{.at = 0.28f * static_cast<float>(i),
                   .length = 0.26f,
                   .from = Hz(notes[i]),
                   .wave = Wave::Saw,
                   .gain = 0.6f,
                   .envelope = {0.03f, 0.15f, 0.3f},
                   .lowpass = 1100});
    }
    s.Add(Tone{.at = 0.84f,
               .length = 0.55f,
               .from = Hz(64),
               .to = Hz(62) * 1.03f,
               .wave = Wave::Saw,
               .gain = 0.6f,
               .envelope = {0.03f, 0.25f, 0.4f},
               .vibratoRate = 6,
               .vibratoDepth = 0.015f,
               .lowpass = 1100});
    return s.Finish();
}

// A new level: a sweep up into a ringing chord of bells, and sparkles after it.
AudioClip LevelUp() {
    Synth s(1.15f);
    s.Add(Tone{.length = 0.3f,
               .from = Hz(60),
               .to = Hz(96),
               .wave = Wave::Triangle,
               .gain = 0.5f,
               .envelope = {0.01f, 0.2f, 0.12f}});
    s.Add(
        Noise{.length = 0.3f, .from = 800, .to = 6000, .q = 0.8f, .gain = 0.3f, .envelope = {0.2f, 0, 0.1f}});
    for (int note : {84, 88, 91, 96}) {
        s.Add(Tone{.at = 0.28f,
                   .length = 0.85f,
                   .from = Hz(note),
                   .gain = 0.35f,
                   .envelope = {0.002f, 0, 0.7f},
                   .fmRatio = 2,
                   .fmIndex = 0.8f});
    }
    const int sparkles[] = {100, 103, 105, 108};
    for (int i = 0; i < 4; ++i) {
        s.Add(Bell(0.34f + 0.08f * static_cast<float>(i), sparkles[i], 0.2f, 0.12f));
    }
    return s.Finish();
}

// Something bought: the till's drawer clunks, then its bell rings.
AudioClip Buy() {
    Synth s(0.6f);
    s.Add(Noise{.length = 0.03f, .from = 3000, .q = 1.5f, .gain = 0.8f, .envelope = {0.001f, 0, 0.025f}});
    s.Add(Tone{.length = 0.05f, .from = 180, .to = 90, .gain = 0.6f, .envelope = {0.001f, 0, 0.04f}});
    s.Add(Bell(0.06f, 88, 0.7f, 0.4f));
    s.Add(Bell(0.07f, 95, 0.6f, 0.35f));
    s.Add(Tone{.at = 0.07f, .length = 0.3f, .from = Hz(100), .gain = 0.2f, .envelope = {0.001f, 0, 0.25f}});
    return s.Finish();
}

// A reward collected: a shower of coins up the scale over a soft major chord.
AudioClip Claim() {
    Synth s(0.75f);
    const int notes[] = {84, 86, 88, 91, 93, 96, 100};
    for (int i = 0; i < 7; ++i) {
        s.Add(Bell(0.045f * static_cast<float>(i), notes[i], 0.5f, 0.2f));
    }
    for (int note : {72, 76, 79}) {
        s.Add(Tone{.length = 0.7f, .from = Hz(note), .gain = 0.25f, .envelope = {0.05f, 0.1f, 0.45f}});
    }
    return s.Finish();
}

// A booster starts: a wobbling power-up sweep two octaves up, with a rush of air.
AudioClip Booster() {
    Synth s(0.55f);
    const Envelope held{0.01f, 0.35f, 0.15f};
    s.Add(Tone{.length = 0.5f,
               .from = 220,
               .to = 880,
               .wave = Wave::Square,
               .gain = 0.5f,
               .envelope = held,
               .vibratoRate = 10,
               .vibratoDepth = 0.03f,
               .lowpass = 2400});
    s.Add(Tone{.length = 0.5f,
               .from = 440,
               .to = 1760,
               .gain = 0.3f,
               .envelope = held,
               .vibratoRate = 10,
               .vibratoDepth = 0.03f});
    s.Add(Noise{.length = 0.45f, .from = 600, .to = 7000, .gain = 0.35f, .envelope = {0.3f, 0, 0.12f}});
    return s.Finish();
}

// A drop of the money rain: a round, quiet plip that rises as it lands, soft-edged, with no noise in
// it, so that many a second make a patter rather than a hiss.
AudioClip Rain() {
    Synth s(0.16f);
    s.Add(Tone{.length = 0.14f,
               .from = Hz(67),
               .to = Hz(74),
               .gain = 0.8f,
               .envelope = {0.006f, 0, 0.11f},
               .lowpass = 2500});
    s.Add(Tone{.length = 0.08f, .from = Hz(79), .gain = 0.15f, .envelope = {0.004f, 0, 0.05f}});
    return s.Finish();
}

// A button: a soft, short pop.
AudioClip Button() {
    Synth s(0.06f);
    s.Add(Tone{.length = 0.05f, .from = 1100, .to = 650, .envelope = {0.001f, 0, 0.04f}});
    s.Add(Noise{.length = 0.01f, .from = 4000, .gain = 0.25f, .envelope = {0.0005f, 0, 0.008f}});
    return s.Finish();
}

// Gains balance the sounds against each other; the frequent ones (throw, coin, button) sit lowest
// and vary a little, so that ten a second neither tire nor drown the rest.
constexpr SoundDesign kDesigns[] = {
    {GameSound::Throw, {.gain = 0.25f, .pitchVariation = 0.08f, .maxVoices = 3, .minInterval = 0.06f}, Throw},
    {GameSound::Coin, {.gain = 0.2f, .pitchVariation = 0.01f, .maxVoices = 3, .minInterval = 0.09f}, Coin},
    {GameSound::Step, {.gain = 0.4f, .maxVoices = 1, .minInterval = 0.2f}, Step},
    {GameSound::Boss, {.gain = 0.7f, .maxVoices = 1, .minInterval = 0.5f}, Boss},
    {GameSound::Won, {.gain = 0.47f, .maxVoices = 1, .minInterval = 0.5f}, Won},
    {GameSound::Lost, {.gain = 0.28f, .maxVoices = 1, .minInterval = 0.5f}, Lost},
    {GameSound::LevelUp, {.gain = 0.8f, .maxVoices = 1, .minInterval = 0.5f}, LevelUp},
    {GameSound::Buy, {.gain = 0.7f, .pitchVariation = 0.02f, .maxVoices = 2, .minInterval = 0.08f}, Buy},
    {GameSound::Claim, {.gain = 0.55f, .maxVoices = 1, .minInterval = 0.2f}, Claim},
    {GameSound::Booster, {.gain = 0.24f, .maxVoices = 1, .minInterval = 0.2f}, Booster},
    {GameSound::Rain, {.gain = 0.09f, .pitchVariation = 0.01f, .maxVoices = 3, .minInterval = 0.05f}, Rain},
    {GameSound::Button,
     {.gain = 0.25f, .pitchVariation = 0.03f, .maxVoices = 2, .minInterval = 0.03f},
     Button},
};

} // namespace

std::span<const SoundDesign> Designs() {
    return kDesigns;
}

} // namespace sound
