#include "scenes/SettingsPanelScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClaimsTouches.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SettingsRows.h"
#include "ui/ConfirmDialog.h"
#include "ui/RecoveryNotice.h"
#include "ui/SettingsPages.h"
#include "ui/SettingsPanel.h"

namespace scenes {

// Every builder of SettingsRowList.inc, declared here so that a row costs its feature one line there.
#define SETTINGS_ROW(builder) void builder(SettingsRows& rows);
#include "scenes/SettingsRowList.inc"
#undef SETTINGS_ROW

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Over the menus, the pop-ups and the tutorial's hand; under the developer's cursor only.
constexpr int kSettingsOrder = 50;

// A shade over the whole screen that takes every touch on it, holding a box in its middle.
GameObject& ShadedBox(GameObject& canvas, const char* name, Vector2 size, const SettingsLook& look) {
    GameObject& shade = Stretched(canvas, name);
    AddImage(shade, look.shade).raycastTarget = true;
    shade.AddComponent<engine::ClaimsTouches>();
    GameObject& box = Widget(shade, "Box", size);
    AddImage(box, look.panel, 40).raycastTarget = true;
    shade.SetActive(false);
    return box;
}

using RowBuilder = void (*)(SettingsRows&);
constexpr RowBuilder kRowBuilders[] = {
#define SETTINGS_ROW(builder) &builder,
#include "scenes/SettingsRowList.inc"
#undef SETTINGS_ROW
};

SettingsPanel::Texts ReadTexts(const SceneData& t) {
    return {t["copied"].Shown(),  t["kept"].Shown(),    t["importAsk"].Shown(), t["loadAsk"].Shown(),
            t["summary"].Shown(), t["refused"].Shown(), t["failed"].Shown(),    t["noVault"].Shown()};
}

void ReadWords(const SceneData& data, const SettingsLook& look, SettingsPanel& panel) {
    panel.texts = ReadTexts(data["texts"]);
    panel.exportFile = data["exportFile"].String();
    panel.textColor = look.text;
    panel.errorColor = look.error;
    const SceneData reasons = data["reasons"];
    for (const char* reason : {"timed", "older", "session", "restart", "offline", "import", "load"}) {
        panel.ReasonNames[reason] = reasons[reason].Shown();
    }
}

// The box: its title and close button over the list of rows, and the message line under it, which
// stays in sight wherever the list is scrolled.
void BuildPanel(GameObject& canvas, const SceneData& data, const SettingsLook& look, SettingsPanel& panel) {
    const SceneData p = data["panel"];
    const Vector2 size = p["size"].Vec2();
    GameObject& box = ShadedBox(canvas, "SettingsPanel", size, look);
    panel.Panel = box.parent();
    AddText(Widget(box, "Title", {size.x - 240, 90}, {0, p["titleY"].Float()}), p["titleSize"].Float(),
            look.text, p["title"].Shown());
    const SceneData close = p["close"];
    engine::Button& closeButton = PanelButton(box, "Close", close["size"].Vec2(), close["position"].Vec2(),
                                              look.close, "X", 52, look.text);
    closeButton.onClick.AddListener([&panel] { panel.Close(); });

    const SceneData l = p["list"];
    const float top = l["top"].Float();
    const float bottom = l["bottom"].Float();
    const ScrollList list = BuildScrollList(box, "List", {p["rowSize"].Vec2().x, top - bottom},
                                            {0, (top + bottom) / 2}, p, Color::Clear());
    auto& pages = panel.Panel->AddComponent<SettingsPages>();
    pages.Main = {list.view, list.scroll};
    panel.Pages = &pages;

    const SceneData m = p["message"];
    engine::Text& message = AddText(Widget(box, "Message", m["size"].Vec2(), {0, m["y"].Float()}),
                                    m["fontSize"].Float(), look.text, {}, false);
    message.wrap = true;
    message.bestFit = true;
    panel.Message = &message;
    ReadWords(data, look, panel);

    SettingsRows rows({&panel, &pages, &box, data, look}, *list.content);
    for (RowBuilder build : kRowBuilders) {
        build(rows);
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
void BuildDialog(GameObject& canvas, const SceneData& data, const SettingsLook& look, ConfirmDialog& dialog) {
    const SceneData d = data["dialog"];
    const Vector2 size = d["size"].Vec2();
    GameObject& box = ShadedBox(canvas, "SettingsDialog", size, look);
    const Vector2 button = d["buttonSize"].Vec2();
    const float fontSize = d["fontSize"].Float();
    const float width = size.x - 80;
    dialog.Question = &Block(box, "Question", {width, 170}, size.y / 2 - 130, fontSize * 1.1f, look.text);
    dialog.Detail = &Block(box, "Detail", {width, 140}, size.y / 2 - 300, fontSize, look.text);
    Block(box, "Note", {width, 80}, size.y / 2 - 420, fontSize * 0.75f, look.dimText,
          data["texts"]["keptFirst"].Shown());
    const float y = -size.y / 2 + 40 + button.y / 2;
    const float buttonFont = d["buttonFontSize"].Float();
    dialog.Yes = &PanelButton(box, "Yes", button, {button.x / 2 + 30, y}, look.yes, d["yes"].Shown(),
                              buttonFont, look.text);
    dialog.No = &PanelButton(box, "No", button, {-button.x / 2 - 30, y}, look.no, d["no"].Shown(), buttonFont,
                             look.text);
    dialog.Root = box.parent();
}

// The notice: its words over one button.
void BuildNotice(GameObject& canvas, const SceneData& d, const SettingsLook& look, RecoveryNotice& notice) {
    const Vector2 size = d["size"].Vec2();
    GameObject& box = ShadedBox(canvas, "RecoveryNotice", size, look);
    const Vector2 button = d["buttonSize"].Vec2();
    notice.Message = &Block(box, "Text", {size.x - 80, size.y - button.y - 120}, button.y / 2 + 10,
                            d["fontSize"].Float(), look.text);
    notice.Ok = &PanelButton(box, "Ok", button, {0, -size.y / 2 + 40 + button.y / 2}, look.yes,
                             d["ok"].Shown(), d["buttonFontSize"].Float(), look.text);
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
    const SettingsLook look = SettingsLook::Read(data["colors"]);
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
