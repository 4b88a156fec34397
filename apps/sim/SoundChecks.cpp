/*
 * Answers whether a sound was played by looking for its name in the recorder's list, and words
 * each outcome with what was heard instead. Checks made in a row share one recording, which is
 * cleared when the game next runs after them.
 */
#include "SoundChecks.h"

#include <algorithm>

namespace sim {

namespace {

std::string Quote(const std::string& text) {
    return "\"" + text + "\"";
}

bool Played(const std::vector<engine::RecordedSound>& sounds, const std::string& name) {
    return std::any_of(sounds.begin(), sounds.end(),
                       [&](const engine::RecordedSound& s) { return s.name == name; });
}

} // namespace

// Without a check since the last clearing, the sounds of several runs add up, so a later check
// still finds the earliest.
void SoundChecks::BeforeGameRuns() {
    if (checked_) {
        recording_.recorder().Clear();
        checked_ = false;
    }
}

SoundChecks::Outcome SoundChecks::Heard(const std::string& name) {
    checked_ = true;
    if (!engine::Audio::Has(name)) {
        return Unknown(name);
    }
    const bool ok = Played(recording_.recorder().sounds(), name);
    return {ok, "the sound " + Quote(name), ok ? "" : Heard()};
}

// An empty name asks for complete silence: a single recorded sound of any name fails it.
SoundChecks::Outcome SoundChecks::NotHeard(const std::string& name) {
    checked_ = true;
    if (!name.empty() && !engine::Audio::Has(name)) {
        return Unknown(name);
    }
    const auto& sounds = recording_.recorder().sounds();
    const bool ok = name.empty() ? sounds.empty() : !Played(sounds, name);
    return {ok, name.empty() ? "no sound" : "no sound " + Quote(name), ok ? "" : Heard()};
}

// A misspelt name would pass every `expect nosound`: it fails instead.
SoundChecks::Outcome SoundChecks::Unknown(const std::string& name) {
    return {false, "a sound named " + Quote(name), "no sound of that name in the game"};
}

// Only neighbours of the same name are joined, which keeps the order of play: a, a, b, a reads "a
// x2, b, a".
std::string SoundChecks::Heard() const {
    const auto& sounds = recording_.recorder().sounds();
    if (sounds.empty()) {
        return "no sound";
    }
    std::string list;
    for (std::size_t i = 0; i < sounds.size();) {
        std::size_t run = 1;
        while (i + run < sounds.size() && sounds[i + run].name == sounds[i].name) {
            ++run;
        }
        list += (list.empty() ? "" : ", ") + sounds[i].name + (run > 1 ? " x" + std::to_string(run) : "");
        i += run;
    }
    return list;
}

} // namespace sim
