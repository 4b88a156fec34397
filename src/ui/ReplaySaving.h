#pragma once

// "Save a replay" on the settings panel: the session's recording so far (engine::SessionRecorder,
// under way with the desktop's --record or the page's ?record), closed with the keys as they stand
// at the end of this frame, kept as a file: a download on the page, a file beside the save on the
// desktop. The panel's message line says how it went.

#include <string>

class SettingsPanel;

struct ReplayTexts {
    std::string saved;        // %s: the file's name
    std::string failed;       // %s: what went wrong
    std::string notRecording; // no recording is under way
};

void SaveReplay(SettingsPanel& panel, const ReplayTexts& texts, const std::string& fileName);
