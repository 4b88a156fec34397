// The settings panel's rows for the saved game: "Export" (to the clipboard or a file), "Import"
// (from either, asked first) and the list "RestorePoints", each loadable (asked first).
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SettingsRows.h"
#include "ui/SettingsPanel.h"

namespace scenes {

namespace {

// The row's two buttons, as settings.json names and labels them: [[name, label], [name, label]].
std::vector<SettingsRows::Action> TwoButtons(const SceneData& row, std::function<void()> first,
                                             std::function<void()> second) {
    const SceneData buttons = row["buttons"].AtLeast(2);
    auto action = [&buttons](std::size_t i, std::function<void()> press) {
        return SettingsRows::Action{buttons[i][std::size_t{0}].String(), buttons[i][std::size_t{1}].Shown(),
                                    std::move(press)};
    };
    return {action(0, std::move(first)), action(1, std::move(second))};
}

} // namespace

void BuildExportRow(SettingsRows& rows) {
    const SceneData r = rows.settings()["panel"]["Export"];
    SettingsPanel* panel = &rows.panel();
    rows.ButtonsRow("Export", r["caption"].Shown(),
                    TwoButtons(
                        r, [panel] { panel->CopyExport(); }, [panel] { panel->KeepExport(); }));
}

void BuildImportRow(SettingsRows& rows) {
    const SceneData r = rows.settings()["panel"]["Import"];
    SettingsPanel* panel = &rows.panel();
    rows.ButtonsRow("Import", r["caption"].Shown(),
                    TwoButtons(
                        r, [panel] { panel->PasteImport(); }, [panel] { panel->PickImport(); }));
}

namespace {

SettingsPanel::PointRow PointRow(engine::GameObject& list, int i, const SceneData& r,
                                 const SettingsRows& rows) {
    const float width = rows.rowSize().x;
    const float height = r["rowHeight"].Float();
    const float fontSize = r["fontSize"].Float();
    const SettingsLook& look = rows.look();
    engine::GameObject& row = Widget(list, "RestorePoint" + std::to_string(i), {width, height});
    AddImage(row, look.row, 20);
    SettingsPanel::PointRow point;
    point.row = &row;
    point.reason = &PanelText(row, "Reason", {420, height / 2}, {-width / 2 + 24 + 210, height / 4},
                              r["reasonSize"].Float(), look.text);
    point.time = &PanelText(row, "Time", {220, height / 2}, {-width / 2 + 24 + 110, -height / 4}, fontSize,
                            look.dimText);
    point.level = &PanelText(row, "Level", {200, height / 2}, {-width / 2 + 264 + 100, -height / 4}, fontSize,
                             look.dimText);
    const engine::Vector2 load = r["loadSize"].Vec2();
    point.load =
        &PanelButton(row, "Load", load, {width / 2 - 20 - load.x / 2, 0}, look.button, r["load"].Shown(),
                     rows.settings()["panel"]["buttonFontSize"].Float(), look.text);
    row.SetActive(false);
    return point;
}

} // namespace

// A section as tall as what it shows: its caption, "Empty" while there is no restore point, and a
// row for each one listed.
void BuildRestorePointsRow(SettingsRows& rows) {
    const SceneData r = rows.settings()["panel"]["RestorePoints"];
    const int count = r["rows"].Int();
    const float height = r["rowHeight"].Float();
    if (count < 1 || height <= 0) {
        r.Fail("the list needs at least one row of some height");
    }
    engine::GameObject& list = rows.Row("RestorePoints", height, false);
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = r["spacing"].Float();
    layout.childControlWidth = true;
    layout.fitHeight = true;
    const float width = rows.rowSize().x;
    PanelText(list, "Caption", {width, 70}, {}, rows.settings()["panel"]["captionSize"].Float(),
              rows.look().text, r["caption"].Shown());
    SettingsPanel& panel = rows.panel();
    panel.Empty = &PanelText(list, "Empty", {width, height}, {}, r["fontSize"].Float(), rows.look().dimText,
                             r["empty"].Shown());
    for (int i = 0; i < count; ++i) {
        SettingsPanel::PointRow point = PointRow(list, i, r, rows);
        const std::size_t index = static_cast<std::size_t>(i);
        point.load->onClick.AddListener([&panel, index] { panel.AskLoad(index); });
        panel.Points.push_back(point);
    }
    layout.Layout();
}

} // namespace scenes
