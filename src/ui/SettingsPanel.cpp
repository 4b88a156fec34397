#include "ui/SettingsPanel.h"

#include "strings/Strings.h"

#include "core/GameLog.h"
#include "core/ValueText.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextTransfer.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "save/SaveVault.h"
#include "ui/ConfirmDialog.h"
#include "ui/SettingsPages.h"

#include <ctime>

namespace {

void Replace(std::string& in, std::string_view mark, const std::string& with) {
    for (std::size_t at = in.find(mark); at != std::string::npos; at = in.find(mark, at + with.size())) {
        in.replace(at, mark.size(), with);
    }
}

std::string Filled(std::string words, const std::string& s) {
    Replace(words, "%s", s);
    return words;
}

// The device's local time of a restore point: "14:05" today, "Dec 30 14:05" before.
std::string ClockLabel(std::int64_t unixSeconds) {
    const std::time_t when = static_cast<std::time_t>(unixSeconds);
    const std::time_t now = std::time(nullptr);
    std::tm at{};
    std::tm today{};
    if (!localtime_r(&when, &at) || !localtime_r(&now, &today)) {
        return "?";
    }
    const bool sameDay = at.tm_year == today.tm_year && at.tm_yday == today.tm_yday;
    char text[32];
    std::strftime(text, sizeof text, sameDay ? "%H:%M" : "%b %d %H:%M", &at);
    return text;
}

// Runs `then` on the panel if it is still there when a device answers (the scene may have gone).
template <class Then> engine::TextDone OnPanel(SettingsPanel& panel, Then then) {
    return [panel = engine::WeakRef<SettingsPanel>(&panel), then](engine::TextResult r) {
        if (SettingsPanel* p = panel.Get()) {
            then(*p, std::move(r));
        }
    };
}

} // namespace

void SettingsPanel::Open() {
    if (!Panel) {
        return;
    }
    Panel->SetActive(true);
    if (Pages) {
        Pages->ShowMain();
    }
    Say({});
    ListRestorePoints();
    if (!save::SaveVault::Current()) {
        Say(texts.noVault, true);
    }
}

void SettingsPanel::Close() {
    if (Dialog) {
        Dialog->Dismiss();
    }
    if (Panel) {
        Panel->SetActive(false);
    }
}

bool SettingsPanel::open() const {
    return Panel && Panel->activeSelf();
}

void SettingsPanel::CopyExport() {
    save::SaveVault* vault = save::SaveVault::Current();
    if (!vault) {
        return Say(texts.noVault, true);
    }
    engine::Clipboard::Write(vault->ExportString(),
                             OnPanel(*this, [](SettingsPanel& p, engine::TextResult r) {
                                 r.ok ? p.Say(p.texts.copied) : p.Say(Filled(p.texts.failed, r.error), true);
                             }));
}

void SettingsPanel::KeepExport() {
    save::SaveVault* vault = save::SaveVault::Current();
    if (!vault) {
        return Say(texts.noVault, true);
    }
    engine::KeptFiles::Keep(
        exportFile, vault->ExportString() + "\n", OnPanel(*this, [](SettingsPanel& p, engine::TextResult r) {
            r.ok ? p.Say(Filled(p.texts.kept, r.text)) : p.Say(Filled(p.texts.failed, r.error), true);
        }));
}

void SettingsPanel::PasteImport() {
    engine::Clipboard::Read(OnPanel(*this, [](SettingsPanel& p, engine::TextResult r) {
        r.ok ? p.AskImport(r.text) : p.Say(Filled(p.texts.failed, r.error), true);
    }));
}

void SettingsPanel::PickImport() {
    engine::KeptFiles::Pick(exportFile, OnPanel(*this, [](SettingsPanel& p, engine::TextResult r) {
                                r.ok ? p.AskImport(r.text) : p.Say(Filled(p.texts.failed, r.error), true);
                            }));
}

void SettingsPanel::AskImport(const std::string& text) {
    save::SaveVault* vault = save::SaveVault::Current();
    if (!vault || !Dialog) {
        return Say(texts.noVault, true);
    }
    const save::ImportPreview preview = vault->CheckImport(text);
    if (!preview.error.empty()) {
        engine::Log::Info(gamelog::Ui, "Import refused: " + preview.error);
        return Say(Filled(texts.refused, preview.error), true);
    }
    Say({});
    Dialog->Ask(texts.importAsk, Summary(preview.summary),
                [panel = engine::WeakRef<SettingsPanel>(this), text] {
                    save::SaveVault* v = save::SaveVault::Current();
                    std::string error;
                    if (v && !v->Import(text, error)) {
                        if (SettingsPanel* p = panel.Get()) {
                            p->Say(Filled(p->texts.refused, error), true);
                        }
                    }
                });
}

void SettingsPanel::AskLoad(std::size_t row) {
    save::SaveVault* vault = save::SaveVault::Current();
    if (!vault || !Dialog || row >= shownIndices_.size()) {
        return;
    }
    const int index = shownIndices_[row];
    for (const save::RestorePointInfo& point : vault->RestorePoints()) {
        if (point.index != index) {
            continue;
        }
        std::string words = texts.loadAsk;
        Replace(words, "%time", ClockLabel(point.madeAtUnixSeconds));
        Replace(words, "%reason", ReasonName(point.reason));
        Dialog->Ask(words, Summary(point.summary), [panel = engine::WeakRef<SettingsPanel>(this), index] {
            save::SaveVault* v = save::SaveVault::Current();
            std::string error;
            if (v && !v->LoadRestorePoint(index, error)) {
                if (SettingsPanel* p = panel.Get()) {
                    p->Say(Filled(p->texts.failed, error), true);
                    p->ListRestorePoints();
                }
            }
        });
        return;
    }
}

void SettingsPanel::ListRestorePoints() {
    save::SaveVault* vault = save::SaveVault::Current();
    const std::vector<save::RestorePointInfo> points =
        vault ? vault->RestorePoints() : std::vector<save::RestorePointInfo>{};
    shownIndices_.clear();
    for (std::size_t i = 0; i < Points.size(); ++i) {
        PointRow& row = Points[i];
        const bool shown = i < points.size();
        row.row->SetActive(shown);
        if (!shown) {
            continue;
        }
        const save::RestorePointInfo& point = points[i];
        shownIndices_.push_back(point.index);
        row.time->text = ClockLabel(point.madeAtUnixSeconds);
        row.reason->text = ReasonName(point.reason);
        row.level->text =
            strings::Text("settings.restorePoints.level", {{"level", std::to_string(point.summary.level)}});
    }
    if (Empty) {
        Empty->gameObject().SetActive(points.empty());
    }
}

void SettingsPanel::Say(std::string text, bool error) {
    if (!Message) {
        return;
    }
    if (!text.empty()) {
        engine::Log::Info(gamelog::Ui, "Settings: " + text);
    }
    Message->text = std::move(text);
    Message->color = error ? errorColor : textColor;
}

std::string SettingsPanel::Summary(const save::SaveSummary& s) const {
    std::string words = texts.summary;
    Replace(words, "%level", std::to_string(s.level));
    Replace(words, "%money", ValueText::Adapt(s.money));
    Replace(words, "%rubies", std::to_string(s.rubies));
    Replace(words, "%influence", std::to_string(s.influence));
    return words;
}

std::string SettingsPanel::ReasonName(const std::string& reason) const {
    auto it = ReasonNames.find(reason);
    return it != ReasonNames.end() ? it->second : reason;
}
