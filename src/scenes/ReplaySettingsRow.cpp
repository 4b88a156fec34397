// The settings panel's row "Replay": "Save a replay" keeps the session's recording so far as a
// file (a download on the page), for a bug report that replays exactly.
#include "scenes/SettingsRows.h"
#include "ui/ReplaySaving.h"

namespace scenes {

void BuildReplayRow(SettingsRows& rows) {
    const SceneData r = rows.settings()["panel"]["Replay"];
    SettingsPanel* panel = &rows.panel();
    const ReplayTexts texts{r["saved"].Shown(), r["failed"].Shown(), r["notRecording"].Shown()};
    const std::string file = r["file"].String();
    rows.ButtonsRow("Replay", r["caption"].Shown(),
                    {{"Save", r["save"].Shown(), [panel, texts, file] { SaveReplay(*panel, texts, file); }}});
}

} // namespace scenes
