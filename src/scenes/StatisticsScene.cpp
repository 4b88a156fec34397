#include "scenes/StatisticsScene.h"

#include "core/PlayStatistics.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClaimsTouches.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"
#include "ui/StatisticsPanel.h"

#include <array>
#include <utility>

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The names the data file gives the counts, in the list's usual order.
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

struct Look {
    Color shade, panel, row, text, dimText, close;
};

engine::Text& SideText(GameObject& row, const char* name, Vector2 size, float x, float fontSize, Color color,
                       engine::Text::Align align, std::string text = {}) {
    engine::Text& t = AddText(Widget(row, name, size, {x, 0}), fontSize, color, std::move(text), false);
    t.alignment = align;
    t.bestFit = true;
    return t;
}

void BuildRows(GameObject& box, const SceneData& data, const Look& look, StatisticsPanel& panel) {
    const SceneData p = data["panel"];
    const Vector2 size = p["rowSize"].Vec2();
    const float step = size.y + p["spacing"].Float();
    const SceneData rows = data["rows"].AtLeast(1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Stat stat = StatNamed(rows[i]["stat"]);
        const float y = p["firstRowY"].Float() - static_cast<float>(i) * step;
        GameObject& row = Widget(box, "Row" + rows[i]["stat"].String(), size, {0, y});
        AddImage(row, look.row, 20);
        const float inner = size.x - 48;
        SideText(row, "Label", {inner * 0.6f, size.y}, -size.x / 2 + 24 + inner * 0.3f,
                 p["labelSize"].Float(), look.dimText, engine::Text::Align::Left, rows[i]["label"].Shown());
        engine::Text& value = SideText(row, "Value", {inner * 0.4f, size.y}, size.x / 2 - 24 - inner * 0.2f,
                                       p["valueSize"].Float(), look.text, engine::Text::Align::Right);
        panel.Rows.push_back({stat, &value});
    }
}

StatisticsPanel& BuildList(GameObject& canvas, const SceneData& data) {
    const SceneData c = data["colors"];
    const Look look{c["shade"].Color(), c["panel"].Color(),   c["row"].Color(),
                    c["text"].Color(),  c["dimText"].Color(), c["close"].Color()};
    const SceneData p = data["panel"];
    const Vector2 size = p["size"].Vec2();
    // A shade over the whole screen that takes every touch on it, holding the list's box.
    GameObject& shade = Stretched(canvas, "StatisticsPanel");
    AddImage(shade, look.shade).raycastTarget = true;
    shade.AddComponent<engine::ClaimsTouches>();
    auto& panel = shade.AddComponent<StatisticsPanel>();
    GameObject& box = Widget(shade, "Box", size);
    AddImage(box, look.panel, 40).raycastTarget = true;
    AddText(Widget(box, "Title", {size.x - 240, 90}, {0, p["titleY"].Float()}), p["titleSize"].Float(),
            look.text, p["title"].Shown());
    const SceneData close = p["close"];
    GameObject& x = Widget(box, "Close", close["size"].Vec2(), close["position"].Vec2());
    engine::Image& back = AddImage(x, look.close, close["size"].Vec2().y / 2);
    back.raycastTarget = true;
    auto& button = x.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    AddText(Stretched(x, "Label"), 52, look.text, "X").bestFit = true;
    button.onClick.AddListener([&panel] { panel.Close(); });
    BuildRows(box, data, look, panel);
    const SceneData note = p["note"];
    engine::Text& words = AddText(Widget(box, "Note", note["size"].Vec2(), {0, note["y"].Float()}),
                                  note["fontSize"].Float(), look.dimText, note["text"].Shown(), false);
    words.wrap = true;
    words.bestFit = true;
    const SceneData time = data["time"];
    panel.timeForms = {time["hours"].Shown(), time["minutes"].Shown()};
    shade.SetActive(false);
    return panel;
}

} // namespace

StatisticsPanel& BuildStatistics(engine::Scene& scene, const GameData& files) {
    const SceneData data = files.File("statistics");
    scene.CreateObject("PlayStatistics").AddComponent<PlayStatistics>();
    GameObject* canvas = scene.FindByPath("SettingsCanvas");
    if (!canvas) {
        throw SceneDataError("the statistics list goes on the settings' canvas (SettingsCanvas)");
    }
    return BuildList(*canvas, data);
}

} // namespace scenes
