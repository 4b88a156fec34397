#include "scenes/SettingsPanelScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClaimsTouches.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"
#include "ui/ConfirmDialog.h"
#include "ui/RecoveryNotice.h"
#include "ui/SettingsPanel.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Over the menus, the pop-ups and the tutorial's hand; under the developer's cursor only.
constexpr int kSettingsOrder = 50;

struct Look {
    Color shade, panel, row, text, dimText, button, yes, no, close, error;
};

Look ReadLook(const SceneData& c) {
    return {c["shade"].Color(),   c["panel"].Color(),  c["row"].Color(), c["text"].Color(),
            c["dimText"].Color(), c["button"].Color(), c["yes"].Color(), c["no"].Color(),
            c["close"].Color(),   c["error"].Color()};
}

// A shade over the whole screen that takes every touch on it, holding a box in its middle.
GameObject& ShadedBox(GameObject& canvas, const char* name, Vector2 size, const Look& look) {
    GameObject& shade = Stretched(canvas, name);
    AddImage(shade, look.shade).raycastTarget = true;
    shade.AddComponent<engine::ClaimsTouches>();
    GameObject& box = Widget(shade, "Box", size);
    AddImage(box, look.panel, 40).raycastTarget = true;
    shade.SetActive(false);
    return box;
}

engine::Button& RoundButton(GameObject& parent, const char* name, Vector2 size, Vector2 at, Color color,
                            const std::string& label, float fontSize, Color textColor) {
    GameObject& o = Widget(parent, name, size, at);
    engine::Image& back = AddImage(o, color, size.y / 2);
    back.raycastTarget = true;
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    AddText(Stretched(o, "Label"), fontSize, textColor, label).bestFit = true;
    return button;
}

engine::Text& LeftText(GameObject& parent, const char* name, Vector2 size, Vector2 at, float fontSize,
                       Color color, std::string text = {}) {
    engine::Text& t = AddText(Widget(parent, name, size, at), fontSize, color, std::move(text), false);
    t.alignment = engine::Text::Align::Left;
    t.bestFit = true;
    return t;
}

// A row with its caption on the left and its two buttons on the right.
void ActionRow(GameObject& box, const char* name, const SceneData& p, const Look& look,
               SettingsPanel& panel) {
    const SceneData r = p[name];
    const Vector2 size = p["rowSize"].Vec2();
    GameObject& row = Widget(box, name, size, {0, r["y"].Float()});
    AddImage(row, look.row, 24);
    LeftText(row, "Caption", {size.x * 0.4f, size.y}, {-size.x * 0.28f, 0}, p["captionSize"].Float(),
             look.text, r["caption"].String());
    const Vector2 button = p["buttonSize"].Vec2();
    const SceneData buttons = r["buttons"].AtLeast(2);
    for (std::size_t i = 0; i < 2; ++i) {
        const float x = size.x / 2 - 24 - button.x / 2 - static_cast<float>(1 - i) * (button.x + 20);
        const std::string objectName = buttons[i][std::size_t{0}].String();
        engine::Button& b =
            RoundButton(row, objectName.c_str(), button, {x, 0}, look.button,
                        buttons[i][std::size_t{1}].String(), p["buttonFontSize"].Float(), look.text);
        const bool exporting = std::string(name) == "Export";
        const bool first = i == 0;
        b.onClick.AddListener([&panel, exporting, first] {
            if (exporting) {
                first ? panel.CopyExport() : panel.KeepExport();
            } else {
                first ? panel.PasteImport() : panel.PickImport();
            }
        });
    }
}

void RestorePointRows(GameObject& box, const SceneData& p, const Look& look, SettingsPanel& panel) {
    const SceneData r = p["RestorePoints"];
    const Vector2 size = p["rowSize"].Vec2();
    const float height = r["rowHeight"].Float();
    const float spacing = r["spacing"].Float();
    const int count = r["rows"].Int();
    if (count < 1 || height <= 0) {
        r.Fail("the list needs at least one row of some height");
    }
    const float listHeight = static_cast<float>(count) * (height + spacing) + 80;
    GameObject& list =
        Widget(box, "RestorePoints", {size.x, listHeight}, {0, r["y"].Float() - listHeight / 2 + 40});
    LeftText(list, "Caption", {size.x, 70}, {0, listHeight / 2 - 35}, p["captionSize"].Float(), look.text,
             r["caption"].String());
    panel.Empty = &LeftText(list, "Empty", {size.x, height}, {0, listHeight / 2 - 80 - height / 2},
                            r["fontSize"].Float(), look.dimText, r["empty"].String());
    const float fontSize = r["fontSize"].Float();
    const Vector2 load = r["loadSize"].Vec2();
    for (int i = 0; i < count; ++i) {
        const float y = listHeight / 2 - 80 - height / 2 - static_cast<float>(i) * (height + spacing);
        GameObject& row = Widget(list, "RestorePoint" + std::to_string(i), {size.x, height}, {0, y});
        AddImage(row, look.row, 20);
        SettingsPanel::PointRow point;
        point.row = &row;
        point.reason = &LeftText(row, "Reason", {420, height / 2}, {-size.x / 2 + 24 + 210, height / 4},
                                 r["reasonSize"].Float(), look.text);
        point.time = &LeftText(row, "Time", {220, height / 2}, {-size.x / 2 + 24 + 110, -height / 4},
                               fontSize, look.dimText);
        point.level = &LeftText(row, "Level", {200, height / 2}, {-size.x / 2 + 264 + 100, -height / 4},
                                fontSize, look.dimText);
        point.load = &RoundButton(row, "Load", load, {size.x / 2 - 20 - load.x / 2, 0}, look.button,
                                  r["load"].String(), p["buttonFontSize"].Float(), look.text);
        const std::size_t index = static_cast<std::size_t>(i);
        point.load->onClick.AddListener([&panel, index] { panel.AskLoad(index); });
        row.SetActive(false);
        panel.Points.push_back(point);
    }
}

SettingsPanel::Texts ReadTexts(const SceneData& t) {
    return {t["copied"].String(),  t["kept"].String(),    t["importAsk"].String(), t["loadAsk"].String(),
            t["summary"].String(), t["refused"].String(), t["failed"].String(),    t["noVault"].String()};
}

void BuildPanel(GameObject& canvas, const SceneData& data, const Look& look, SettingsPanel& panel) {
    const SceneData p = data["panel"];
    const Vector2 size = p["size"].Vec2();
    GameObject& box = ShadedBox(canvas, "SettingsPanel", size, look);
    panel.Panel = box.parent();
    AddText(Widget(box, "Title", {size.x - 240, 90}, {0, p["titleY"].Float()}), p["titleSize"].Float(),
            look.text, p["title"].String());
    const SceneData close = p["close"];
    engine::Button& closeButton = RoundButton(box, "Close", close["size"].Vec2(), close["position"].Vec2(),
                                              look.close, "X", 52, look.text);
    closeButton.onClick.AddListener([&panel] { panel.Close(); });
    ActionRow(box, "Export", p, look, panel);
    ActionRow(box, "Import", p, look, panel);
    const SceneData m = p["message"];
    engine::Text& message = AddText(Widget(box, "Message", m["size"].Vec2(), {0, m["y"].Float()}),
                                    m["fontSize"].Float(), look.text, {}, false);
    message.wrap = true;
    message.bestFit = true;
    panel.Message = &message;
    RestorePointRows(box, p, look, panel);
    panel.texts = ReadTexts(data["texts"]);
    panel.exportFile = data["exportFile"].String();
    panel.textColor = look.text;
    panel.errorColor = look.error;
    const SceneData reasons = data["reasons"];
    for (const char* reason : {"timed", "older", "session", "restart", "offline", "import", "load"}) {
        panel.ReasonNames[reason] = reasons[reason].String();
    }
}

engine::Text& Block(GameObject& box, const char* name, Vector2 size, float y, float fontSize, Color color,
                    std::string text = {}) {
    engine::Text& t = AddText(Widget(box, name, size, {0, y}), fontSize, color, std::move(text), false);
    t.wrap = true;
    t.bestFit = true;
    return t;
}

// The question: what is asked, what the answer brings and that the current game is kept first,
// over "No" and "Yes".
void BuildDialog(GameObject& canvas, const SceneData& data, const Look& look, ConfirmDialog& dialog) {
    const SceneData d = data["dialog"];
    const Vector2 size = d["size"].Vec2();
    GameObject& box = ShadedBox(canvas, "SettingsDialog", size, look);
    const Vector2 button = d["buttonSize"].Vec2();
    const float fontSize = d["fontSize"].Float();
    const float width = size.x - 80;
    dialog.Question = &Block(box, "Question", {width, 170}, size.y / 2 - 130, fontSize * 1.1f, look.text);
    dialog.Detail = &Block(box, "Detail", {width, 140}, size.y / 2 - 300, fontSize, look.text);
    Block(box, "Note", {width, 80}, size.y / 2 - 420, fontSize * 0.75f, look.dimText,
          data["texts"]["keptFirst"].String());
    const float y = -size.y / 2 + 40 + button.y / 2;
    const float buttonFont = d["buttonFontSize"].Float();
    dialog.Yes = &RoundButton(box, "Yes", button, {button.x / 2 + 30, y}, look.yes, d["yes"].String(),
                              buttonFont, look.text);
    dialog.No = &RoundButton(box, "No", button, {-button.x / 2 - 30, y}, look.no, d["no"].String(),
                             buttonFont, look.text);
    dialog.Root = box.parent();
}

// The notice: its words over one button.
void BuildNotice(GameObject& canvas, const SceneData& d, const Look& look, RecoveryNotice& notice) {
    const Vector2 size = d["size"].Vec2();
    GameObject& box = ShadedBox(canvas, "RecoveryNotice", size, look);
    const Vector2 button = d["buttonSize"].Vec2();
    notice.Message = &Block(box, "Text", {size.x - 80, size.y - button.y - 120}, button.y / 2 + 10,
                            d["fontSize"].Float(), look.text);
    notice.Ok = &RoundButton(box, "Ok", button, {0, -size.y / 2 + 40 + button.y / 2}, look.yes,
                             d["ok"].String(), d["buttonFontSize"].Float(), look.text);
    notice.Root = box.parent();
}

void BuildGear(GameObject& canvas, const SceneData& data, SettingsPanel& panel) {
    GameObject* header = canvas.Find("Header");
    if (!header) {
        throw SceneDataError("the gear button needs the header (Canvas/Header)");
    }
    const SceneData g = data["SettingsButton"];
    GameObject& gear = Placed(*header, "SettingsButton", g);
    engine::Image& picture = AddImage(gear, Color::White(), 0, engine::Texture::Named(g["sprite"].String()));
    picture.raycastTarget = true;
    auto& button = gear.AddComponent<engine::Button>();
    button.targetGraphic = &picture;
    gear.AddComponent<engine::ClaimsTouches>();
    button.onClick.AddListener([&panel] { panel.Open(); });
}

} // namespace

void BuildSettingsPanel(engine::Scene& scene, GameObject& canvas, const GameData& files) {
    const SceneData data = files.File("settings");
    const Vector2 screen = files.File("game")["referenceScreen"].Vec2();
    const Look look = ReadLook(data["colors"]);
    GameObject& top = ScreenCanvas(scene, "SettingsCanvas", screen, kSettingsOrder);
    auto& panel = top.AddComponent<SettingsPanel>();
    BuildPanel(top, data, look, panel);
    BuildGear(canvas, data, panel);

    auto& dialog = top.AddComponent<ConfirmDialog>();
    BuildDialog(top, data, look, dialog);
    panel.Dialog = &dialog;
    BuildNotice(top, data["dialog"], look, top.AddComponent<RecoveryNotice>());
}

} // namespace scenes
