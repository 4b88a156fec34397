// The settings panel's row kit on a small scene: rows stack in the order they are added and close
// up when one hides, a switch and a choice show and tell what is pressed, a page row swaps the list
// for its page and back, and a list shown again begins at its first row.
#include "scenes/SettingsRows.h"

#include "../support/SmallScene.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "scenes/GameData.h"
#include "scenes/SceneWidgets.h"
#include "ui/SettingsChoice.h"
#include "ui/SettingsPages.h"
#include "ui/SettingsPanel.h"
#include "ui/SettingsSwitch.h"

#include <vector>

namespace {

using engine::GameObject;

class SettingsRowsTest : public SmallScene {
protected:
    void Build(const std::function<void(scenes::SettingsRows&)>& add) {
        data = scenes::GameData::Load(TOLLIVAR_DATA_DIR);
        ASSERT_TRUE(data);
        Start([this, add](engine::Scene& s) {
            const scenes::SceneData settings = data->File("settings");
            GameObject& top = scenes::ScreenCanvas(s, "SettingsCanvas", {1080, 1920});
            auto& panel = top.AddComponent<SettingsPanel>();
            GameObject& box = scenes::Widget(top, "Box", {980, 1560});
            const scenes::ScrollList list = scenes::BuildScrollList(
                box, "List", {900, 1230}, {0, 5}, settings["panel"], engine::Color::Clear());
            pages = &top.AddComponent<SettingsPages>();
            pages->Main = {list.view, list.scroll};
            content = list.content;
            scroll = list.scroll;
            scenes::SettingsRows rows(
                {&panel, pages, &box, settings, scenes::SettingsLook::Read(settings["colors"])},
                *list.content);
            add(rows);
        });
        Frames(1);
    }
    GameObject& Find(const char* path) {
        GameObject* o = engine.activeScene()->FindByPath(std::string("SettingsCanvas/Box/") + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    float Top(const char* path) {
        GameObject& o = Find(path);
        const engine::ScreenRect r = engine::ScreenRectOf(o.transform());
        return r.max.y;
    }
    float Bottom(const char* path) { return engine::ScreenRectOf(Find(path).transform()).min.y; }
    void Press(const char* path) {
        ASSERT_TRUE(Find(path).GetComponent<engine::Button>()->Press()) << path;
        Frames(1);
    }

    std::shared_ptr<const scenes::GameData> data;
    SettingsPages* pages = nullptr;
    GameObject* content = nullptr;
    engine::ScrollRect* scroll = nullptr;
};

TEST_F(SettingsRowsTest, RowsStackTopToBottomInTheirOrderAndCloseUpWhenOneHides) {
    Build([](scenes::SettingsRows& rows) {
        rows.ButtonsRow("First", "One", {{"A", "A", {}}});
        rows.TextRow("Second", "A line");
        rows.ButtonsRow("Third", "Three", {{"A", "A", {}}, {"B", "B", {}}, {"C", "C", {}}});
    });
    const float spacing = data->File("settings")["panel"]["rowSpacing"].Float();
    EXPECT_NEAR(Bottom("List/Content/First") - Top("List/Content/Second"), spacing, 0.01f);
    EXPECT_NEAR(Bottom("List/Content/Second") - Top("List/Content/Third"), spacing, 0.01f);
    EXPECT_NEAR(Bottom("List/Content"), Bottom("List/Content/Third"), 0.01f)
        << "the list is as tall as its rows";
    // The three buttons sit side by side inside the row, the last at its right end.
    EXPECT_LT(engine::ScreenRectOf(Find("List/Content/Third/A").transform()).max.x,
              engine::ScreenRectOf(Find("List/Content/Third/B").transform()).min.x);
    EXPECT_LT(engine::ScreenRectOf(Find("List/Content/Third/C").transform()).max.x,
              engine::ScreenRectOf(Find("List/Content/Third").transform()).max.x);

    Find("List/Content/Second").SetActive(false);
    Frames(1);
    EXPECT_NEAR(Bottom("List/Content/First") - Top("List/Content/Third"), spacing, 0.01f);
    EXPECT_NEAR(Bottom("List/Content"), Bottom("List/Content/Third"), 0.01f);
}

TEST_F(SettingsRowsTest, ASwitchShowsItsStateAndTellsEachPress) {
    std::vector<bool> told;
    SettingsSwitch* flip = nullptr;
    Build([&](scenes::SettingsRows& rows) {
        flip = &rows.SwitchRow("Motion", "Reduce motion", false, [&told](bool on) { told.push_back(on); });
    });
    const scenes::SettingsLook look = scenes::SettingsLook::Read(data->File("settings")["colors"]);
    engine::Text* word = Find("List/Content/Motion/Switch/Label").GetComponent<engine::Text>();
    engine::Image* back = Find("List/Content/Motion/Switch").GetComponent<engine::Image>();
    EXPECT_EQ(word->text, "Off");
    EXPECT_EQ(back->color, look.other);
    const float offKnob = Find("List/Content/Motion/Switch/Knob").transform().anchoredPosition().x;

    Press("List/Content/Motion/Switch");
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(word->text, "On");
    EXPECT_EQ(back->color, look.button);
    EXPECT_GT(Find("List/Content/Motion/Switch/Knob").transform().anchoredPosition().x, offKnob);
    Press("List/Content/Motion/Switch");
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    flip->Set(true);
    EXPECT_EQ(word->text, "On");
    EXPECT_EQ(told.size(), 2u) << "showing a saved state tells nobody";
}

TEST_F(SettingsRowsTest, AChoiceHighlightsTheChosenOptionAndTellsItsIndex) {
    std::vector<int> told;
    Build([&](scenes::SettingsRows& rows) {
        rows.ChoiceRow("Size", "Text size", {{"Normal", "100 %"}, {"Large", "125 %"}, {"Largest", "150 %"}},
                       1, [&told](int i) { told.push_back(i); });
    });
    const scenes::SettingsLook look = scenes::SettingsLook::Read(data->File("settings")["colors"]);
    auto colour = [this](const char* option) {
        return Find((std::string("List/Content/Size/") + option).c_str())
            .GetComponent<engine::Image>()
            ->color;
    };
    EXPECT_EQ(colour("Large"), look.button);
    EXPECT_EQ(colour("Normal"), look.other);
    Press("List/Content/Size/Largest");
    EXPECT_EQ(told, std::vector<int>{2});
    EXPECT_EQ(colour("Largest"), look.button);
    EXPECT_EQ(colour("Large"), look.other);
    EXPECT_EQ(Find("List/Content/Size").GetComponent<SettingsChoice>()->chosen(), 2);
    // The options stay inside the row, side by side.
    EXPECT_LT(engine::ScreenRectOf(Find("List/Content/Size/Normal").transform()).max.x,
              engine::ScreenRectOf(Find("List/Content/Size/Large").transform()).min.x);
}

TEST_F(SettingsRowsTest, APageRowShowsItsPageInPlaceOfTheListAndBackReturnsToTheListsStart) {
    Build([](scenes::SettingsRows& rows) {
        for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H", "I"}) {
            rows.ButtonsRow(name, name, {{"Go", "Go", {}}});
        }
        scenes::SettingsRows page = rows.PageRow("Figures", "Statistics", "Show", "Your figures");
        page.TextRow("Thrown", "Bills thrown 12");
        page.TextRow("Rubies", "Rubies found 3");
    });
    EXPECT_FALSE(Find("FiguresPage").activeSelf());
    // Scrolled down to the page's row, which comes last.
    content->transform().SetLocalPosition(content->transform().localPosition() + engine::Vector3{0, 600, 0});
    Press("List/Content/Figures/Open");
    EXPECT_TRUE(Find("FiguresPage").activeSelf());
    EXPECT_FALSE(Find("List").activeSelf());
    EXPECT_EQ(pages->shownPage(), &Find("FiguresPage"));
    EXPECT_EQ(Find("FiguresPage/Title").GetComponent<engine::Text>()->text, "Your figures");
    EXPECT_GT(Bottom("FiguresPage/List/Content/Thrown"), Top("FiguresPage/List/Content/Rubies"));

    Press("FiguresPage/Back");
    EXPECT_FALSE(Find("FiguresPage").activeSelf());
    EXPECT_TRUE(Find("List").activeSelf());
    EXPECT_EQ(pages->shownPage(), nullptr);
    EXPECT_NEAR(Top("List/Content"), Top("List"), 0.01f) << "the list begins at its first row again";
}

TEST_F(SettingsRowsTest, ARowOfNoButtonsOrOfMoreThanThreeIsAnError) {
    std::vector<std::string> errors;
    Build([&](scenes::SettingsRows& rows) {
        for (std::size_t count : {0u, 4u}) {
            try {
                rows.ButtonsRow("Many", "Many",
                                std::vector<scenes::SettingsRows::Action>(count, {"B", "B", {}}));
            } catch (const scenes::SceneDataError& e) {
                errors.push_back(e.what());
            }
        }
    });
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& error : errors) {
        EXPECT_NE(error.find("the row Many takes one to three buttons"), std::string::npos) << error;
    }
}

} // namespace
