#pragma once

// The settings panel's rows: a scrolling list in the panel's box, and the small kit every row
// builder uses to add its row to it (or to a page of its own that a row opens). A feature adds its
// row with a builder, `void BuildSomethingRow(SettingsRows& rows)` in a file of its own, and one
// line in SettingsRowList.inc; see CONTRIBUTING.md, "Adding a Settings row".

#include "engine/Math.h"
#include "scenes/SceneData.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
} // namespace engine

class SettingsChoice;
class SettingsPages;
class SettingsPanel;
class SettingsSwitch;

namespace scenes {

// The panel's colours (settings.json "colors").
struct SettingsLook {
    engine::Color shade, panel, row, text, dimText, button, yes, no, close, error, other;
    static SettingsLook Read(const SceneData& colors);
};

// A pill-shaped button with a centred label "Label".
engine::Button& PanelButton(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                            engine::Vector2 at, engine::Color color, const std::string& label, float fontSize,
                            engine::Color textColor);
// A text aligned to the left that shrinks to fit its rectangle.
engine::Text& PanelText(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                        engine::Vector2 at, float fontSize, engine::Color color, std::string text = {});

// A masked viewport that scrolls its "Content" up and down, springing back past the ends; the
// content lays its rows out top to bottom and is as tall as they are.
struct ScrollList {
    engine::GameObject* view = nullptr;
    engine::GameObject* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
};
ScrollList BuildScrollList(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                           engine::Vector2 at, const SceneData& sizes, engine::Color catchColor);

// Where a row builder adds its rows: one of the panel's lists, top to bottom in the order they are
// added. Each row is a child of the list under the name the builder gives (a scenario reaches it as
// */Name/...). Every touch on the panel is its own: rows throw no money, move no tutorial stage and
// close no menu, whatever they hold.
class SettingsRows {
public:
    struct Action {
        std::string name, label;
        std::function<void()> onPress;
    };
    struct Option {
        std::string name, label;
    };
    // What every list of the panel shares.
    struct Kit {
        SettingsPanel* panel = nullptr;
        SettingsPages* pages = nullptr;
        engine::GameObject* box = nullptr;
        SceneData settings;
        SettingsLook look;
    };

    SettingsRows(Kit kit, engine::GameObject& content);

    // The settings panel (export, import, restore points, its message line).
    SettingsPanel& panel() const { return *kit_.panel; }
    // All of settings.json: a row reads its own entry from it.
    const SceneData& settings() const { return kit_.settings; }
    const SettingsLook& look() const { return kit_.look; }
    // The rows' width, and the standard row's height.
    engine::Vector2 rowSize() const;

    // An empty row of the list's width, with the rows' background or without.
    engine::GameObject& Row(const std::string& name, float height, bool background = true);
    // A caption on the left, and one to three buttons on the right, each named and labelled.
    engine::GameObject& ButtonsRow(const std::string& name, const std::string& caption,
                                   const std::vector<Action>& buttons);
    // A caption on the left and an on/off switch "Switch" on the right, showing `on`.
    SettingsSwitch& SwitchRow(const std::string& name, const std::string& caption, bool on,
                              std::function<void(bool)> onChange);
    // A caption over a line of options, each named and labelled, `chosen` highlighted; a press
    // chooses one and tells `onChoose` its index.
    SettingsChoice& ChoiceRow(const std::string& name, const std::string& caption,
                              const std::vector<Option>& options, int chosen,
                              std::function<void(int)> onChoose);
    // A caption and a button "Open" (labelled `button`) that shows the page "<name>Page" in place of
    // the list: its title, a "Back" button to the list, and a list of its own, whose rows the
    // answer adds.
    SettingsRows PageRow(const std::string& name, const std::string& caption, const std::string& button,
                         const std::string& title);
    // A line of words across the list (a message, a code shown): the row is the text's object.
    engine::Text& TextRow(const std::string& name, std::string text = {}, bool dim = false);

private:
    SceneData sizes() const { return kit_.settings["panel"]; }
    void Caption(engine::GameObject& row, const std::string& caption, float width, float height, float y = 0);

    Kit kit_;
    engine::GameObject* content_;
};

} // namespace scenes
