#include "scenes/SettingsRows.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "scenes/SceneWidgets.h"
#include "ui/SettingsChoice.h"
#include "ui/SettingsPages.h"
#include "ui/SettingsSwitch.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

namespace {

// Room between a row's edge and what it holds, and between two buttons side by side.
constexpr float kInset = 24;
constexpr float kGap = 20;
constexpr std::size_t kMostButtons = 3;

} // namespace

SettingsLook SettingsLook::Read(const SceneData& c) {
    return {c["shade"].Color(),   c["panel"].Color(),  c["row"].Color(),  c["text"].Color(),
            c["dimText"].Color(), c["button"].Color(), c["yes"].Color(),  c["no"].Color(),
            c["close"].Color(),   c["error"].Color(),  c["other"].Color()};
}

engine::Button& PanelButton(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                            Color color, const std::string& label, float fontSize, Color textColor) {
    GameObject& o = Widget(parent, name, size, at);
    engine::Image& back = AddImage(o, color, size.y / 2);
    back.raycastTarget = true;
    auto& button = o.AddComponent<engine::Button>();
    button.targetGraphic = &back;
    AddText(Stretched(o, "Label"), fontSize, textColor, label).bestFit = true;
    return button;
}

engine::Text& PanelText(GameObject& parent, const std::string& name, Vector2 size, Vector2 at, float fontSize,
                        Color color, std::string text) {
    engine::Text& t = AddText(Widget(parent, name, size, at), fontSize, color, std::move(text), false);
    t.alignment = engine::Text::Align::Left;
    t.bestFit = true;
    return t;
}

ScrollList BuildScrollList(GameObject& parent, const std::string& name, Vector2 size, Vector2 at,
                           const SceneData& sizes, Color catchColor) {
    GameObject& view = Widget(parent, name, size, at);
    // There to catch a drag that starts between two rows.
    AddImage(view, catchColor).raycastTarget = true;
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    GameObject& content = view.AddChild("Content");
    engine::Transform& t = content.transform();
    t.SetAnchors({0, 1}, {1, 1});
    t.SetPivot({0.5f, 1});
    t.SetSizeDelta({0, 0});
    t.SetAnchoredPosition({0, 0});
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.paddingTop = sizes["listPadding"].Float();
    layout.spacing = sizes["rowSpacing"].Float();
    layout.childControlWidth = true;
    layout.fitHeight = true;
    scroll.content = &t;
    return {&view, &content, &scroll};
}

SettingsRows::SettingsRows(Kit kit, GameObject& content) : kit_(std::move(kit)), content_(&content) {}

Vector2 SettingsRows::rowSize() const {
    return sizes()["rowSize"].Vec2();
}

GameObject& SettingsRows::Row(const std::string& name, float height, bool background) {
    GameObject& row = Widget(*content_, name, {rowSize().x, height});
    if (background) {
        AddImage(row, look().row, 24);
    }
    return row;
}

void SettingsRows::Caption(GameObject& row, const std::string& caption, float width, float height, float y) {
    const Vector2 size = row.transform().sizeDelta();
    PanelText(row, "Caption", {width, height}, {-size.x / 2 + kInset + width / 2, y},
              sizes()["captionSize"].Float(), look().text, caption);
}

GameObject& SettingsRows::ButtonsRow(const std::string& name, const std::string& caption,
                                     const std::vector<Action>& buttons) {
    if (buttons.empty() || buttons.size() > kMostButtons) {
        sizes().Fail("the row " + name + " takes one to three buttons");
    }
    const Vector2 size = rowSize();
    GameObject& row = Row(name, size.y);
    const Vector2 button = sizes()["buttonSize"].Vec2();
    const std::size_t count = buttons.size();
    Caption(row, caption, size.x - 2 * kInset - static_cast<float>(count) * (button.x + kGap), size.y);
    for (std::size_t i = 0; i < count; ++i) {
        const float fromRight = static_cast<float>(count - 1 - i) * (button.x + kGap);
        const float x = size.x / 2 - kInset - button.x / 2 - fromRight;
        engine::Button& b = PanelButton(row, buttons[i].name, button, {x, 0}, look().button, buttons[i].label,
                                        sizes()["buttonFontSize"].Float(), look().text);
        if (buttons[i].onPress) {
            b.onClick.AddListener(buttons[i].onPress);
        }
    }
    return row;
}

SettingsSwitch& SettingsRows::SwitchRow(const std::string& name, const std::string& caption, bool on,
                                        std::function<void(bool)> onChange) {
    const Vector2 size = rowSize();
    const SceneData s = sizes()["switch"];
    const Vector2 track = s["size"].Vec2();
    GameObject& row = Row(name, size.y);
    Caption(row, caption, size.x - 2 * kInset - track.x - kGap, size.y);
    engine::Button& button = PanelButton(row, "Switch", track, {size.x / 2 - kInset - track.x / 2, 0},
                                         look().button, {}, s["fontSize"].Float(), look().text);
    GameObject& o = button.gameObject();
    auto& flip = o.AddComponent<SettingsSwitch>();
    const float knob = track.y - 16;
    GameObject& knobObject = Widget(o, "Knob", {knob, knob});
    AddImage(knobObject, Color::White(), knob / 2);
    flip.Track = &button;
    flip.Back = o.GetComponent<engine::Image>();
    flip.Knob = &knobObject.transform();
    flip.Word = o.Find("Label") ? o.Find("Label")->GetComponent<engine::Text>() : nullptr;
    if (flip.Word) {
        flip.Word->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        flip.Word->transform().SetSizeDelta({track.x - knob - 16, track.y});
    }
    flip.onColor = look().button;
    flip.offColor = look().other;
    flip.onWord = s["on"].Shown();
    flip.offWord = s["off"].Shown();
    flip.knobOffset = (track.x - knob) / 2 - 8;
    flip.Set(on);
    flip.onChange = std::move(onChange);
    button.onClick.AddListener([&flip] { flip.Flip(); });
    return flip;
}

SettingsChoice& SettingsRows::ChoiceRow(const std::string& name, const std::string& caption,
                                        const std::vector<Option>& options, int chosen,
                                        std::function<void(int)> onChoose) {
    if (options.empty()) {
        sizes().Fail("the choice " + name + " needs at least one option");
    }
    const Vector2 size = rowSize();
    const SceneData s = sizes()["choice"];
    const float height = s["rowHeight"].Float();
    const float optionHeight = s["optionHeight"].Float();
    GameObject& row = Row(name, height);
    const float captionHeight = height - optionHeight - kInset;
    Caption(row, caption, size.x - 2 * kInset, captionHeight, height / 2 - captionHeight / 2);
    auto& choice = row.AddComponent<SettingsChoice>();
    choice.chosenColor = look().button;
    choice.otherColor = look().other;
    const float count = static_cast<float>(options.size());
    const float width = (size.x - 2 * kInset - (count - 1) * kGap) / count;
    const float y = -height / 2 + kInset / 2 + optionHeight / 2;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const float x = -size.x / 2 + kInset + width / 2 + static_cast<float>(i) * (width + kGap);
        engine::Button& b = PanelButton(row, options[i].name, {width, optionHeight}, {x, y}, look().other,
                                        options[i].label, s["fontSize"].Float(), look().text);
        choice.Options.push_back({&b, b.gameObject().GetComponent<engine::Image>()});
        const int index = static_cast<int>(i);
        b.onClick.AddListener([&choice, index] { choice.Choose(index); });
    }
    choice.Select(chosen);
    choice.onChoose = std::move(onChoose);
    return choice;
}

SettingsRows SettingsRows::PageRow(const std::string& name, const std::string& caption,
                                   const std::string& button, const std::string& title) {
    const SceneData s = sizes()["page"];
    const GameObject* mainList = kit_.pages->Main.root;
    const Vector2 area = mainList->transform().sizeDelta();
    GameObject& page = Widget(*kit_.box, name + "Page", area, mainList->transform().anchoredPosition());
    const float header = s["headerHeight"].Float();
    const Vector2 back = s["backSize"].Vec2();
    SettingsPages* pages = kit_.pages;
    PanelButton(page, "Back", back, {-area.x / 2 + back.x / 2, area.y / 2 - header / 2}, look().no,
                s["back"].Shown(), sizes()["buttonFontSize"].Float(), look().text)
        .onClick.AddListener([pages] { pages->ShowMain(); });
    const float titleWidth = area.x - 2 * (back.x + kGap);
    AddText(Widget(page, "Title", {titleWidth, header}, {0, area.y / 2 - header / 2}),
            sizes()["captionSize"].Float(), look().text, title)
        .bestFit = true;
    const ScrollList list =
        BuildScrollList(page, "List", {area.x, area.y - header}, {0, -header / 2}, sizes(), Color::Clear());
    pages->Pages.push_back({&page, list.scroll});
    page.SetActive(false);
    ButtonsRow(name, caption, {{"Open", button, [pages, &page] { pages->Show(page); }}});
    return SettingsRows(kit_, *list.content);
}

engine::Text& SettingsRows::TextRow(const std::string& name, std::string text, bool dim) {
    const SceneData s = sizes()["text"];
    GameObject& row = Row(name, s["height"].Float(), false);
    engine::Text& t =
        AddText(row, s["fontSize"].Float(), dim ? look().dimText : look().text, std::move(text), false);
    t.wrap = true;
    t.bestFit = true;
    return t;
}

} // namespace scenes
