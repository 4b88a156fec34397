// The settings panel's rows for the background music, under the heading of sound: its switch
// "Music" and its level "MusicLevel" (a few steps), both kept in the save. The header's sound
// switch silences the music with everything else whatever these say.
#include "engine/Prefs.h"
#include "save/SavedKeys.h"
#include "scenes/SettingsRows.h"
#include "sound/BackgroundMusic.h"

#include <cmath>
#include <cstddef>
#include <vector>

using engine::Prefs;

namespace scenes {

namespace {

// The level's steps, quietest first, as settings.json lists them: [[name, label key, level], ...].
struct Step {
    std::string name, label;
    float level;
};

std::vector<Step> Steps(const SceneData& row) {
    const SceneData steps = row["steps"].AtLeast(2);
    std::vector<Step> out;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const float level = steps[i][std::size_t{2}].Float();
        if (!(level > 0 && level <= 1)) {
            steps[i][std::size_t{2}].Fail("a music level is above 0 and at most 1");
        }
        out.push_back({steps[i][std::size_t{0}].String(), steps[i][std::size_t{1}].Shown(), level});
    }
    return out;
}

// The step nearest the saved level (a save may hold any share).
int Nearest(const std::vector<Step>& steps, float level) {
    int best = 0;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (std::fabs(steps[i].level - level) <
            std::fabs(steps[static_cast<std::size_t>(best)].level - level)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

} // namespace

void BuildMusicRow(SettingsRows& rows) {
    const SceneData r = rows.settings()["panel"]["Music"];
    rows.SwitchRow("Music", r["caption"].Shown(), Prefs::GetInt(keys::MusicOff) != 1,
                   [](bool on) { Prefs::SetInt(keys::MusicOff, on ? 0 : 1); });
}

void BuildMusicLevelRow(SettingsRows& rows) {
    const SceneData r = rows.settings()["panel"]["MusicLevel"];
    const std::vector<Step> steps = Steps(r);
    std::vector<SettingsRows::Option> options;
    for (const Step& step : steps) {
        options.push_back({step.name, step.label});
    }
    const float saved =
        Prefs::HasKey(keys::MusicLevel) ? Prefs::GetFloat(keys::MusicLevel) : BackgroundMusic::kDefaultLevel;
    rows.ChoiceRow("MusicLevel", r["caption"].Shown(), options, Nearest(steps, saved), [steps](int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < steps.size()) {
            Prefs::SetFloat(keys::MusicLevel, steps[static_cast<std::size_t>(index)].level);
        }
    });
}

} // namespace scenes
