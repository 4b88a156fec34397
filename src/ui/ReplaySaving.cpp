#include "ui/ReplaySaving.h"

#include "core/GameLog.h"
#include "engine/Log.h"
#include "engine/SessionRecorder.h"
#include "engine/TextTransfer.h"
#include "engine/WeakRef.h"
#include "strings/StringTable.h"
#include "ui/SettingsPanel.h"

void SaveReplay(SettingsPanel& panel, const ReplayTexts& texts, const std::string& fileName) {
    engine::SessionRecorder* recorder = engine::SessionRecorder::Current();
    if (!recorder) {
        panel.Say(texts.notRecording, true);
        return;
    }
    engine::WeakRef<SettingsPanel> shown(&panel);
    recorder->RequestSnapshot([shown, texts, fileName](std::string recording) {
        engine::Log::Info(gamelog::Ui, "Settings: a replay of " + std::to_string(recording.size()) +
                                           " bytes is kept as " + fileName);
        engine::KeptFiles::KeepUnheard(fileName, std::move(recording), [shown, texts](engine::TextResult r) {
            if (SettingsPanel* p = shown.Get()) {
                r.ok ? p->Say(strings::Fill(texts.saved, {{"s", r.text}}))
                     : p->Say(strings::Fill(texts.failed, {{"s", r.error}}), true);
            }
        });
    });
}
