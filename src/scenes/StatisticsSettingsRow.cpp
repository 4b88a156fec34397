// The settings panel's row "Statistics": it opens the page "StatisticsPage", a row per count
// ("Row<stat>", its "Label" and "Value") and a note that they count from this version on.
#include "core/PlayStatistics.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SettingsRows.h"
#include "ui/StatisticsList.h"

#include <array>
#include <utility>

namespace scenes {

namespace {

// The names settings.json gives the counts.
constexpr std::array<std::pair<const char*, Stat>, kStatCount> kStatNames = {{
    {"SecondsPlayed", Stat::SecondsPlayed},
    {"TapThrows", Stat::TapThrows},
    {"DanceMoves", Stat::DanceMoves},
    {"MoneyEarned", Stat::MoneyEarned},
    {"BestThrow", Stat::BestThrow},
    {"BossWon", Stat::BossWon},
    {"BossLost", Stat::BossLost},
    {"Restarts", Stat::Restarts},
    {"InfluenceEarned", Stat::InfluenceEarned},
    {"RubiesEarned", Stat::RubiesEarned},
    {"RubiesSpent", Stat::RubiesSpent},
}};

Stat StatNamed(const SceneData& name) {
    const std::string text = name.String();
    for (const auto& [known, stat] : kStatNames) {
        if (text == known) {
            return stat;
        }
    }
    name.Fail("unknown count \"" + text + "\"");
}

// A count's row: its words on the left, its value on the right.
StatisticsList::Row CountRow(SettingsRows& page, const SceneData& entry, const SceneData& r) {
    const Stat stat = StatNamed(entry["stat"]);
    const engine::Vector2 size{page.rowSize().x, r["rowHeight"].Float()};
    engine::GameObject& row = page.Row("Row" + entry["stat"].String(), size.y);
    const float inner = size.x - 48;
    PanelText(row, "Label", {inner * 0.62f, size.y}, {-size.x / 2 + 24 + inner * 0.31f, 0},
              r["labelSize"].Float(), page.look().dimText, entry["label"].Shown());
    engine::Text& value =
        PanelText(row, "Value", {inner * 0.38f, size.y}, {size.x / 2 - 24 - inner * 0.19f, 0},
                  r["valueSize"].Float(), page.look().text);
    value.alignment = engine::Text::Align::Right;
    return {stat, &value};
}

} // namespace

void BuildStatisticsRow(SettingsRows& rows) {
    const SceneData r = rows.settings()["Statistics"];
    SettingsRows page =
        rows.PageRow("Statistics", r["caption"].Shown(), r["open"].Shown(), r["title"].Shown());
    std::vector<StatisticsList::Row> counts;
    const SceneData entries = r["rows"].AtLeast(1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        counts.push_back(CountRow(page, entries[i], r));
    }
    engine::Text& note = page.TextRow("Note", r["note"].Shown(), true);
    auto& list = note.gameObject().AddComponent<StatisticsList>();
    list.Rows = std::move(counts);
    const SceneData time = r["time"];
    list.timeForms = {time["hours"].Shown(), time["minutes"].Shown()};
}

} // namespace scenes
