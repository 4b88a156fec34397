// The menu and the upgrade rows on the real scene, played with real touches on the screen.
#include "GameFixture.h"

#include "core/Clicker.h"
#include "economy/UpgradeManger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"

#include <memory>

using engine::Prefs;

namespace {

// Past the tutorial, its upgrade lesson done.
void PastTheTutorial() {
    Prefs::SetInt("firstInit", 1);
    // A level already stored is kept, so a test may set its own before this call, as the converter
    // test does, or overwrite it afterwards.
    if (!Prefs::HasKey("level")) {
        Prefs::SetInt("level", 1);
    }
    Prefs::SetInt("tutoUI", 10);
    Prefs::SetInt("tuto", 2);
    Prefs::SetInt("tutoUpgrade", 1);
}

class MenuTest : public GameFixture {
protected:
    // Opens a tab with a finger on its menu button and lets the panel and the list settle.
    void OpenTab(const char* button) {
        Tap(CentreOf((std::string("Canvas/MenuButton/") + button).c_str()));
        Seconds(1);
    }
    // Valid once a scene with a UIManager has been loaded, so call it after Start.
    UIManager& Ui() { return *UIManager::Instance(); }
};

// The limits belong to a screen 1920 high: half is 960 and the top eighth begins at 1680. Both
// limits themselves leave the menu open, which is why each is paired with a neighbour one pixel
// inside.
TEST_F(MenuTest, ATapClosesTheMenuOnlyBetweenHalfHeightAndTheTopEighthOnceTheLessonAllowsIt) {
    struct Case {
        float y;
        int tutoUpgrade;
        int tutoUI;
        bool closes;
    } cases[] = {
        {960, 1, 10, false},  // exactly half height
        {961, 1, 10, true},   //
        {1679, 1, 10, true},  //
        {1680, 1, 10, false}, // the top eighth begins
        {1300, 0, 10, false}, // the first upgrade is not bought yet
        {1300, 1, 7, false},  // the converter lesson
        {1300, 1, 8, false},  //
        {1300, 1, 9, false},  //
        {1300, 1, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y) + ", tutoUpgrade " + std::to_string(c.tutoUpgrade) +
                     ", tutoUI " + std::to_string(c.tutoUI));
        // Each case loads the scene anew in an engine of its own, so an open menu or a running
        // lesson does not carry over. The four keys are written again before each load.
        engine::Engine fresh;
        // ASSERT_TRUE returns from the function it stands in. Inside this lambda a failed load
        // ends one case, and the loop goes on to the next.
        auto run = [&] {
            Prefs::SetInt("firstInit", 1);
            Prefs::SetInt("tuto", 2);
            Prefs::SetInt("tutoUI", c.tutoUI);
            Prefs::SetInt("tutoUpgrade", c.tutoUpgrade);
            ASSERT_TRUE(scenes::RegisterGameScenes(fresh));
            ASSERT_TRUE(fresh.LoadScene(scenes::kGameScene));
            fresh.Step(1 / 60.0f);
            // The menu is opened by a direct call, so the touch that follows is the first one this
            // engine sees.
            UIManager::Instance()->OpenMenu(*fresh.activeScene()->FindByPath("Canvas/MenuButton/Shop"));
            fresh.input().PointerDown({540, c.y});
            fresh.Step(1 / 60.0f);
            fresh.input().PointerUp({540, c.y});
            fresh.Step(1 / 60.0f);
            EXPECT_EQ(UIManager::Instance()->menuOpen, !c.closes);
        };
        run();
    }
}

// Levels 1 to 7 have heights of their own; from 8 on, and for 0 or a negative level, the list
// takes the full 2550.
TEST_F(MenuTest, TheUpgradeListIsAsTallAsTheLevelAsks) {
    const std::pair<int, float> cases[] = {{0, 2550}, {1, 700},  {2, 700},   {3, 900},
                                           {4, 1300}, {5, 1500}, {6, 1900},  {7, 2300},
                                           {8, 2550}, {9, 2550}, {12, 2550}, {-3, 2550}};
    Start(PastTheTutorial);
    for (auto [level, height] : cases) {
        // The level changes while the same scene runs, so OpenMenu has to read it again at each
        // call instead of keeping what it found at the start.
        Prefs::SetInt("level", level);
        Ui().OpenMenu(Object("Canvas/MenuButton/Upgrade"));
        EXPECT_EQ(Object("Canvas/MenuDock/Menu/Scroll0/Content").transform().sizeDelta().y, height) << level;
        EXPECT_EQ(Object("Canvas/MenuDock/Menu/Scroll0/Content").transform().sizeDelta().x, 0)
            << "still as wide as the list";
    }
}

TEST_F(MenuTest, TheConverterIsOfferedFromLevelTen) {
    for (int level : {9, 10}) {
        SCOPED_TRACE(level);
        engine::Engine fresh;
        // Set ahead of PastTheTutorial, which writes level 1 only when none is stored.
        Prefs::SetInt("level", level);
        PastTheTutorial();
        ASSERT_TRUE(scenes::RegisterGameScenes(fresh));
        ASSERT_TRUE(fresh.LoadScene(scenes::kGameScene));
        fresh.Step(1 / 60.0f);
        engine::GameObject& converter = *fresh.activeScene()->FindByPath("Canvas/PrestigeConverter");
        // Read before the menu opens, because opening it at level 10 replaces this colour with
        // PrestigeColor.
        const engine::Color own = converter.GetComponent<engine::Image>()->color;
        UIManager::Instance()->OpenMenu(*fresh.activeScene()->FindByPath("Canvas/MenuButton/Home"));
        const bool offered = level >= 10;
        EXPECT_TRUE(converter.activeInHierarchy());
        EXPECT_EQ(converter.GetComponent<engine::Button>()->interactable, offered);
        // The shadow goes the opposite way to the button: on while the converter is refused, off
        // once it is offered.
        EXPECT_EQ(converter.GetComponent<engine::Shadow>()->enabled(), !offered);
        EXPECT_EQ(converter.GetComponent<engine::Image>()->color,
                  offered ? UIManager::Instance()->PrestigeColor : own);
        EXPECT_EQ(converter.child(0).GetComponent<engine::Text>()->text,
                  offered ? "INFLUENCE" : "REACH LEVEL 10");
        // The Home tab swaps the world for the home view and hides the level text at both levels,
        // whether or not the converter is offered.
        EXPECT_FALSE(fresh.activeScene()->FindByPath("World")->activeSelf());
        EXPECT_TRUE(fresh.activeScene()->FindByPath("Home")->activeSelf());
        EXPECT_FALSE(fresh.activeScene()->FindByPath("Canvas/Header/LevelText")->activeSelf());
    }
}

// Counts frames of 1/60 s. The landing frame buys one and the next 29 complete the 0.5 s hold; the
// second purchase comes on frame 32, then one every three frames, so 30 more frames add ten and
// make 12.
TEST_F(MenuTest, HoldingABuyButtonBuysOnceThenAgainEveryTwentiethOfASecondAndEndsAtItsSize) {
    Start([] {
        PastTheTutorial();
        Prefs::SetFloat("money", 1e9f);
    });
    OpenTab("Upgrade");
    const engine::Vector2 buy = CentreOf("Canvas/MenuDock/Menu/Scroll0/Content/nbrbills/Buy");
    auto bought = [] { return Prefs::GetInt("levelItemnbrbills"); };
    engine::Transform& button = Object("Canvas/MenuDock/Menu/Scroll0/Content/nbrbills/Buy").transform();
    Down(buy); // the frame the finger lands counts towards the hold
    EXPECT_EQ(bought(), 1) << "one at once";
    EXPECT_EQ(button.localScale().x, 0.9f);
    Frames(29); // 30 frames: the hold time of 0.5 s is reached, and the 0.05 s countdown begins
    EXPECT_EQ(bought(), 1) << "none more during the hold time";
    Frames(1);
    EXPECT_EQ(bought(), 1);
    Frames(1); // three frames of countdown (0.05 s) have run down
    EXPECT_EQ(bought(), 2);
    Frames(30); // half a second more: one every three frames
    EXPECT_EQ(bought(), 12);
    Up(buy);
    // Read after the release, so the half second that follows is measured from the count the
    // release left behind.
    const int atRelease = bought();
    Seconds(0.5f);
    EXPECT_EQ(bought(), atRelease) << "the release stops the repeats";
    EXPECT_EQ(button.localScale(), (engine::Vector3{1, 1, 1}));
    // A plain tap buys exactly one: the button's click does not buy a second.
    Tap(buy);
    EXPECT_EQ(bought(), atRelease + 1);
}

TEST_F(MenuTest, ADragOnTheListScrollsItWithoutThrowingOrBuyingOnAndTheListSpringsBack) {
    Start([] {
        PastTheTutorial();
        // At level 8 the list has its full height of 2550, which gives the drag room to scroll.
        Prefs::SetInt("level", 8);
        Prefs::SetFloat("money", 1e9f);
    });
    OpenTab("Upgrade");
    engine::Transform& list = Object("Canvas/MenuDock/Menu/Scroll0/Content").transform();
    EXPECT_EQ(list.anchoredPosition().y, 0) << "settled at its top after springing up";
    // The money thrown so far, compared at the end to show that touches on the open menu throw
    // none.
    const float thrown = Prefs::GetFloat("currMoney");
    // Up the list, from a row's title.
    const engine::Vector2 from = CentreOf("Canvas/MenuDock/Menu/Scroll0/Content/nbrbills/Title");
    Down(from);
    // Six moves of 50 carry the finger 300 up. The check asks for more than 200, so the list may
    // lag the finger a little.
    for (int i = 1; i <= 6; ++i) {
        engine.input().PointerMove(from + engine::Vector2{0, 50.0f * static_cast<float>(i)});
        Frames(1);
    }
    Up(from + engine::Vector2{0, 300});
    EXPECT_GT(list.anchoredPosition().y, 200);
    // From a buy button: one bought as the finger lands, then the list takes it over.
    const engine::Vector2 buy = CentreOf("Canvas/MenuDock/Menu/Scroll0/Content/critical/Buy");
    Down(buy);
    EXPECT_EQ(Prefs::GetInt("levelItemcritical"), 1);
    // The finger creeps 4 a frame for 60 frames, well past the half second after which a still
    // finger starts to repeat in the hold test. The count staying at 1 shows that the drag
    // cancelled the hold.
    for (int i = 1; i <= 60; ++i) {
        engine.input().PointerMove(buy + engine::Vector2{0, 4.0f * static_cast<float>(i)});
        Frames(1);
    }
    Up(buy + engine::Vector2{0, 240});
    EXPECT_EQ(Prefs::GetInt("levelItemcritical"), 1) << "held for a second, but dragging: no repeats";
    EXPECT_EQ(Prefs::GetFloat("currMoney"), thrown) << "no money thrown while the menu is open";
    // Pulled down past its top, it springs back.
    list.SetAnchoredPosition({0, -600});
    Seconds(1);
    EXPECT_EQ(list.anchoredPosition().y, 0);
}

// Each case starts on the last level of a class (25, 50 or 75) and buys one upgrade, which must
// raise the class and replace both the multiplier and the chance.
TEST_F(MenuTest, TheCriticalChanceMovesUpATierAtEachClassUp) {
    struct Case {
        int from;
        int multN;
        float value;
    } cases[] = {{25, 5, 0.10f}, {50, 7, 0.14f}, {75, 9, 0.15f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        engine::Engine fresh;
        PastTheTutorial();
        Prefs::SetInt("level", 3);
        // The class has to agree with the item's level: 25 / 25 gives class 1, and the upgrade
        // must make it 2.
        Prefs::SetInt("critical", c.from / 25);
        Prefs::SetInt("levelItemcritical", c.from);
        Prefs::SetFloat("priceItemcritical", 10);
        Prefs::SetFloat("moneyValuecritical", 0.3f); // whatever it was, the tier replaces it
        // The same 3 in each case, so the expected 5, 7 and 9 must come from the class reached and
        // not from adding a fixed step to the stored value.
        Prefs::SetInt("multN", 3);
        Prefs::SetFloat("money", 1000);
        ASSERT_TRUE(scenes::RegisterGameScenes(fresh));
        ASSERT_TRUE(fresh.LoadScene(scenes::kGameScene));
        fresh.Step(1 / 60.0f);
        engine::GameObject& row =
            *fresh.activeScene()->FindByPath("Canvas/MenuDock/Menu/Scroll0/Content/critical");
        // Called on the component directly: no menu is opened and no touch is involved, so the
        // result depends on the stored values alone.
        row.GetComponent<UpgradeManger>()->Upgrade();
        EXPECT_EQ(Prefs::GetInt("critical"), c.from / 25 + 1);
        EXPECT_EQ(Prefs::GetInt("multN"), c.multN);
        EXPECT_EQ(Prefs::GetFloat("moneyValuecritical"), c.value);
    }
}

} // namespace
