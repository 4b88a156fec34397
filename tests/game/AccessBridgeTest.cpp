#include "GameFixture.h"

#include "engine/Prefs.h"
#include "engine/ui/AccessBridge.h"
#include "ui/TutoManager.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The stand-ins a front end offers a player without a pointer or without sight, on the real scene:
// the list of what can be pressed, a press of one, the stage's Throw and Swipe, the menu's shortcut
// and the sentences spoken as the game goes.

namespace {

using engine::Prefs;

class AccessBridgeTest : public GameFixture {
protected:
    // Frames as a front end plays them: the bridge before and after each step.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            bridge.BeforeStep();
            engine.Step(1 / 60.0f);
            bridge.AfterStep();
            for (std::string& sentence : bridge.TakeAnnouncements()) {
                spoken.push_back(std::move(sentence));
            }
        }
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const auto& p : bridge.pressables()) {
            labels.push_back(p.label);
        }
        return labels;
    }
    // Presses the listed button whose label begins so; false when none is listed or it refused.
    bool PressListed(const std::string& start) {
        for (const auto& p : bridge.pressables()) {
            if (p.label.rfind(start, 0) == 0) {
                const bool pressed = bridge.Press(p.id);
                Play(2 * engine::AccessBridge::kFramesPerWalk);
                return pressed;
            }
        }
        return false;
    }
    bool Said(const std::string& sentence) const {
        return std::find(spoken.begin(), spoken.end(), sentence) != spoken.end();
    }
    // A player past the tutorial, with `money` to spend.
    void StartPlaying(float money = 0) {
        Start([money] {
            Prefs::SetInt("tutoUI", 10);
            Prefs::SetInt("tuto", 2);
            Prefs::SetInt("tutoUpgrade", 1);
            Prefs::SetFloat("money", money);
        });
        Play(engine::AccessBridge::kFramesPerWalk + 1);
    }
    // What a gesture leaves in the step's money on a new start, the random draws as the fixture
    // seeds them: the stand-in and the finger it stands for meet the same critical bills.
    float StepMoneyAfter(const std::function<void()>& gesture) {
        engine::Random::InitState(7);
        StartPlaying();
        gesture();
        Play(engine::StageGestures::kSwipeFrames + 4);
        return Prefs::GetFloat("currMoney");
    }

    engine::AccessBridge bridge{engine};
    std::vector<std::string> spoken;
};

TEST_F(AccessBridgeTest, AFreshGameIsPlayedToTheNextLevelWithTheStandInsAlone) {
    Start();
    Play(engine::AccessBridge::kFramesPerWalk + 1);
    EXPECT_TRUE(Said("TAP TO START"));
    // The tutorial holds the menu: only the gear is there to press.
    EXPECT_EQ(Labels(), std::vector<std::string>{"Settings"});
    bridge.Throw();
    Play(12);
    EXPECT_EQ(Prefs::GetInt("tutoUI"), 2);
    EXPECT_TRUE(Said("SWIPE TO THROW MONEY"));
    for (int i = 0; i < 100 && Prefs::GetInt("tutoUI") < 5; ++i) {
        bridge.Swipe();
        Play(12);
    }
    Play(60);
    ASSERT_EQ(Prefs::GetInt("tutoUI"), 5) << "the first two steps by swipes";
    EXPECT_TRUE(Said("Step 1 of 10 passed."));
    EXPECT_TRUE(Said("NOW TAP TO THROW MONEY"));
    EXPECT_TRUE(Said("BUY YOUR FIRST UPGRADE"));
    // Said once as it comes, not again at every swipe that keeps it shown.
    EXPECT_EQ(std::count(spoken.begin(), spoken.end(), "KEEP SWIPING TO FILL THE BAR"), 1);
    ASSERT_TRUE(PressListed("Buy Undershirt for 350"));
    EXPECT_EQ(Prefs::GetInt("tutoUpgrade"), 1);
    ASSERT_TRUE(PressListed("Close"));
    EXPECT_EQ(Prefs::GetInt("tutoUI"), 6);
    for (int i = 0; i < 600 && Prefs::GetInt("level") < 2; ++i) {
        bridge.Swipe();
        Play(11);
    }
    EXPECT_EQ(Prefs::GetInt("level"), 2);
    for (const char* sentence :
         {"Step 8 of 10 passed.", "Boss battle! Throw 800 in 30 seconds.", "Battle won!"}) {
        EXPECT_TRUE(Said(sentence)) << sentence;
    }
    Play(120);
    EXPECT_TRUE(Said("Level 2."));
}

TEST_F(AccessBridgeTest, TheListHoldsWhatIsOnTopNamedByItsTextOrItsPurpose) {
    StartPlaying(1000);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Sound", "Vibration", "Settings", "Shop offer -50%",
                                                  "Upgrades", "Shop", "Achievements", "Home"}));
    ASSERT_TRUE(PressListed("Upgrades"));
    const std::vector<std::string> menu = Labels();
    EXPECT_NE(std::find(menu.begin(), menu.end(), "Buy Undershirt for 350"), menu.end());
    EXPECT_NE(std::find(menu.begin(), menu.end(), "Buy ten at a time"), menu.end());
    // The open menu covers the offer's badge.
    EXPECT_EQ(std::find(menu.begin(), menu.end(), "Shop offer -50%"), menu.end());
    ASSERT_TRUE(PressListed("Settings"));
    // The panel covers the rest of the screen: its buttons alone are listed, its first rows first
    // (the rows under them, replays, language and the others, follow in the list's order).
    const std::vector<std::string> panel = Labels();
    const std::vector<std::string> first{"Close", "Copy the saved game", "Save the game as a file",
                                         "Paste a saved game", "Open a saved game file"};
    ASSERT_GE(panel.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(panel.begin(), panel.begin() + 5), first);
    EXPECT_NE(std::find(panel.begin(), panel.end(), "English"), panel.end());
    for (const char* covered : {"Upgrades", "Shop", "Settings", "Sound"}) {
        EXPECT_EQ(std::find(panel.begin(), panel.end(), covered), panel.end()) << covered;
    }
}

// Rows of a scrolling list out of its view are listed at the view's edge, in the list's order, and
// scrolled in when the keyboard's focus comes to them or when they are pressed.
TEST_F(AccessBridgeTest, RowsScrolledOutOfViewAreListedAndScrolledInWhenPressed) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("tutoUpgrade", 1);
        Prefs::SetInt("ruby", 1000);
    });
    Play(engine::AccessBridge::kFramesPerWalk + 1);
    ASSERT_TRUE(PressListed("Shop"));
    Play(60);
    auto entry = [&](const std::string& label) -> const engine::Pressable* {
        for (const auto& p : bridge.pressables()) {
            if (p.label == label) {
                return &p;
            }
        }
        return nullptr;
    };
    const engine::Pressable* away = entry("Buy LONGER RAIN for 120");
    ASSERT_NE(away, nullptr);
    EXPECT_TRUE(away->scrolledAway);
    const std::vector<std::string> labels = Labels();
    const auto at = [&](const char* label) {
        return std::find(labels.begin(), labels.end(), label) - labels.begin();
    };
    EXPECT_LT(at("Buy DOUBLE MONEY for 300"), at("Buy LONGER BATTLES for 150"));
    EXPECT_LT(at("Buy LONGER BATTLES for 150"), at("Buy LONGER RAIN for 120"));
    EXPECT_LT(at("Buy LONGER GOLD for 120"), at("Upgrades"));

    bridge.Show(away->id);
    Play(2);
    away = entry("Buy LONGER RAIN for 120");
    ASSERT_NE(away, nullptr);
    EXPECT_FALSE(away->scrolledAway) << "the focus scrolled it into view";

    const engine::Pressable* last = entry("Buy LONGER GOLD for 120");
    ASSERT_NE(last, nullptr);
    ASSERT_TRUE(last->scrolledAway);
    ASSERT_TRUE(bridge.Press(last->id));
    Play(30);
    EXPECT_EQ(Prefs::GetInt("ruby"), 1000 - 120) << "pressed once scrolled in";
}

TEST_F(AccessBridgeTest, APressOfAListedButtonIsNoTouchOnTheStage) {
    Start();
    Play(engine::AccessBridge::kFramesPerWalk + 1);
    const engine::Pressable gear = bridge.pressables().at(0);
    ASSERT_TRUE(bridge.Press(gear.id));
    Play(2);
    EXPECT_TRUE(Object("SettingsCanvas/SettingsPanel").activeSelf());
    // In the first stage any touch on the stage moves the tutorial on; this press did not.
    EXPECT_EQ(Prefs::GetInt("tutoUI"), 1);
    EXPECT_EQ(Prefs::GetFloat("currMoney"), 0.0f);
    // Covered by the panel since: not pressed through it.
    Play(engine::AccessBridge::kFramesPerWalk);
    EXPECT_FALSE(bridge.Press(gear.id));
}

TEST_F(AccessBridgeTest, ThrowAndSwipePayAsAFingersTapAndSwipe) {
    const engine::Vector2 centre{540, 960}, low{540, 400}, high{540, 1600};
    const float tap = StepMoneyAfter([&] { Tap(centre); });
    EXPECT_GE(tap, 1.0f);
    EXPECT_EQ(StepMoneyAfter([&] { bridge.Throw(); }), tap);
    // The runner's `swipe 540 400 540 1600 8`: down, eight even moves a frame each, up.
    const float swipe = StepMoneyAfter([&] {
        Down(low);
        for (int i = 1; i <= 8; ++i) {
            engine.input().PointerMove(low + (high - low) * (static_cast<float>(i) / 8));
            Frames(1);
        }
        Up(high);
    });
    EXPECT_GE(swipe, 9.0f);
    EXPECT_EQ(StepMoneyAfter([&] { bridge.Swipe(); }), swipe);
}

TEST_F(AccessBridgeTest, AKeyHeldDownQueuesAFewSwipesAtMost) {
    StartPlaying();
    for (int i = 0; i < 20; ++i) {
        bridge.Swipe();
    }
    int swipes = 0;
    for (int frame = 0; frame < 20 * (engine::StageGestures::kSwipeFrames + 2); ++frame) {
        Play(1);
        swipes += engine::Input::PointerBegan() ? 1 : 0;
    }
    EXPECT_EQ(swipes, engine::StageGestures::kMostWaiting);
}

TEST_F(AccessBridgeTest, TheMenuShortcutDoesWhatTheTutorialLets) {
    Start();
    Play(2);
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(bridge.PressShortcut("menu")) << "the first lesson holds the menu button";
    Play(2);
    EXPECT_FALSE(ui->menuOpen);

    engine::Log::Clear();
    StartPlaying();
    ui = UIManager::Instance();
    EXPECT_TRUE(bridge.PressShortcut("menu"));
    Play(2);
    EXPECT_TRUE(ui->menuOpen);
    Play(60);
    EXPECT_TRUE(bridge.PressShortcut("menu"));
    Play(60);
    EXPECT_FALSE(ui->menuOpen);
    EXPECT_FALSE(bridge.PressShortcut("no such shortcut"));
}

TEST_F(AccessBridgeTest, TheMenuShortcutLeavesTheUpgradeLessonsMenuOpen) {
    Start([] {
        Prefs::SetInt("tutoUI", 4);
        Prefs::SetInt("tuto", 1);
    });
    Play(2);
    // The lesson opens the menu and holds its cross until the first upgrade is bought.
    TutoManager::Instance()->TutoCheck();
    Play(60);
    ASSERT_TRUE(UIManager::Instance()->menuOpen);
    EXPECT_FALSE(bridge.PressShortcut("menu"));
    Play(60);
    EXPECT_TRUE(UIManager::Instance()->menuOpen);
}

} // namespace
