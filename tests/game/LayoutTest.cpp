// Where the game screen's widgets stand, in every shape a phone or a window gives it: the ones a
// player reads never cover one another and stay inside the window, on the stage, on the home view
// and while a booster chest opens; the stage's neon sign stays in the picture.
#include "GameFixture.h"

#include "core/LevelManager.h"
#include "economy/BonusManager.h"
#include "engine/Camera.h"
#include "engine/ui/Graphic.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

using engine::Prefs;
using engine::ScreenRect;

namespace {

using Shape = WindowShape;

const Shape kShapes[] = {
    {"reference", 0, 0},   {"tall phone", 390, 844}, {"taller phone", 360, 840},
    {"tablet", 768, 1024}, {"square", 800, 800},     {"landscape", 1280, 720},
};

struct Case {
    Shape shape;
    int level;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.shape.name << " at level " << c.level;
}

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const Shape& s : kShapes) {
        // A new player's stage, the first with both cups, and one far on with long numbers.
        for (int level : {1, 4, 120}) {
            cases.push_back({s, level});
        }
    }
    return cases;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Describe(const ScreenRect& r) {
    return "(" + std::to_string(static_cast<int>(r.min.x)) + ", " +
           std::to_string(static_cast<int>(r.min.y)) + ") to (" + std::to_string(static_cast<int>(r.max.x)) +
           ", " + std::to_string(static_cast<int>(r.max.y)) + ")";
}

// A widget grown about its centre: a bubble or a title drawn at the top of its pop.
ScreenRect Grown(ScreenRect r, float factor) {
    const engine::Vector2 centre = (r.min + r.max) * 0.5f, half = (r.max - r.min) * (0.5f * factor);
    return {centre - half, centre + half};
}

// A list's active rows; a group of rows in one child (the properties' panel) gives its own.
std::vector<const engine::GameObject*> Rows(const engine::GameObject& content) {
    std::vector<const engine::GameObject*> rows;
    for (std::size_t k = 0; k < content.childCount(); ++k) {
        const engine::GameObject& row = content.child(k);
        if (!row.activeSelf()) {
            continue;
        }
        if (row.name() == "PanelInflueunce") {
            for (const engine::GameObject* inner : Rows(row)) {
                rows.push_back(inner);
            }
        } else {
            rows.push_back(&row);
        }
    }
    return rows;
}

constexpr const char* kTabs[] = {"Upgrade", "Shop", "Achievements", "Home"};

// The largest a popping bubble grows, at the top of its overshoot.
constexpr float kPopOvershoot = 1.1f;

class LayoutTest : public GameFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseWindow(GetParam().shape);
        const int level = GetParam().level;
        Start([level] {
            Prefs::SetInt("firstInit", 1);
            Prefs::SetInt("level", level);
            Prefs::SetInt("tutoUI", 10);
            Prefs::SetInt("tuto", 2);
            Prefs::SetInt("tutoUpgrade", 1);
            // Counters as long as a player's get.
            Prefs::SetInt("ruby", 99999);
            Prefs::SetInt("influence", 999999);
            Prefs::SetFloat("money", 9.99e14f);
        });
        Seconds(0.5f);
    }

    struct Placed {
        std::string path;
        ScreenRect rect;
    };
    Placed At(const char* path, float grow = 1) {
        return {path, Grown(engine::ScreenRectOf(Object(path).transform()), grow)};
    }

    // None of them leaves the window, and no two cover each other.
    void ExpectApartAndInside(const std::vector<Placed>& widgets) {
        const engine::Vector2 low = engine::Screen::visibleMin(), high = engine::Screen::visibleMax();
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const Placed& a = widgets[i];
            EXPECT_TRUE(a.rect.min.x >= low.x && a.rect.min.y >= low.y && a.rect.max.x <= high.x &&
                        a.rect.max.y <= high.y)
                << a.path << " at " << Describe(a.rect) << " leaves the window " << Describe({low, high});
            for (std::size_t j = i + 1; j < widgets.size(); ++j) {
                const Placed& b = widgets[j];
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << a.path << " at " << Describe(a.rect) << " covers "
                                                      << b.path << " at " << Describe(b.rect);
            }
        }
    }

    // Opens a tab and counts the rows its list shows, each checked to be whole.
    int WholeRowsOfTab(int i) {
        SCOPED_TRACE(kTabs[i]);
        Tap(CentreOf((std::string("Canvas/MenuButton/") + kTabs[i]).c_str()));
        Seconds(1);
        const float half = static_cast<float>(engine::Screen::height() / 2);
        const std::string list = "Canvas/MenuDock/Menu/Scroll" + std::to_string(i);
        const ScreenRect view = At(list.c_str()).rect;
        EXPECT_LE(view.max.y, half) << "the list at " << Describe(view);
        EXPECT_GE(view.min.y, At("Canvas/MenuButton").rect.max.y) << "the list at " << Describe(view);
        int whole = 0;
        for (const engine::GameObject* row : Rows(Object((list + "/Content").c_str()))) {
            const ScreenRect r = engine::ScreenRectOf(row->transform());
            if (!Overlap(r, view)) {
                continue;
            }
            EXPECT_TRUE(r.min.y >= view.min.y - 0.5f && r.max.y <= view.max.y + 0.5f)
                << row->name() << " at " << Describe(r) << " is cut by the list at " << Describe(view);
            ++whole;
        }
        EXPECT_GE(whole, 2) << "the header and a row";
        return whole;
    }

    std::vector<Placed> Header() {
        return {At("Canvas/Settings/Volume"),        At("Canvas/Settings/Iphone"),
                At("Canvas/Header/MoneyText"),       At("Canvas/Header/MoneyText/Icon"),
                At("Canvas/Header/Rubies/RubyText"), At("Canvas/Header/Rubies/RubyText/Icon")};
    }
};

TEST_P(LayoutTest, TheStageWidgetsNeitherCoverOneAnotherNorLeaveTheWindow) {
    ASSERT_EQ(Object("Canvas/CupL").activeSelf(), GetParam().level >= 4);
    std::vector<Placed> widgets = Header();
    for (const char* path :
         {"Canvas/Header/LevelText", "Canvas/Header/LevelText/Caption", "Canvas/CupL", "Canvas/CupR",
          "Canvas/StepUI", "Canvas/Chrono", "Canvas/PiggyBank", "Canvas/Bonus", "Canvas/BossButton",
          "Canvas/MenuButton", "Canvas/NewLevel", "Canvas/StepPass", "Canvas/BattleNotes/WinReward",
          "Canvas/BattleNotes/RetryHint"}) {
        widgets.push_back(At(path));
    }
    widgets.push_back(At("Canvas/PhraseObject", kPopOvershoot));
    ExpectApartAndInside(widgets);
}

TEST_P(LayoutTest, TheHomeViewLabelsNeitherCoverOneAnotherNorLeaveTheWindow) {
    Tap(CentreOf("Canvas/MenuButton/Home"));
    Seconds(1);
    std::vector<Placed> widgets = Header();
    widgets.push_back(At("Canvas/Header/InfluenceText"));
    widgets.push_back(At("Canvas/Header/InfluenceText/Icon"));
    widgets.push_back(At("Canvas/PrestigeConverter"));
    ExpectApartAndInside(widgets);
    // The converter's button stands over the panel at its rest (a tall window raises both).
    const Placed converter = At("Canvas/PrestigeConverter"), panel = At("Canvas/MenuDock/Menu");
    EXPECT_GT(converter.rect.min.y, panel.rect.max.y) << "the converter at " << Describe(converter.rect)
                                                      << " is under the panel at " << Describe(panel.rect);
}

TEST_P(LayoutTest, TheBoosterChestsAmountNeverPassesOverTheHeader) {
    // A booster chest bought in the shop, its opening watched frame by frame: the "+N" of the
    // booster won rises out of the chest and settles under the header's labels.
    Tap(CentreOf("Canvas/MenuButton/Shop"));
    Seconds(1);
    Tap(CentreOf("Canvas/MenuDock/Menu/Scroll1/Content/BoosterChest/Buy"));
    ASSERT_TRUE(Object("Canvas/BonusSpawn").activeInHierarchy());
    const std::vector<Placed> header = {At("Canvas/Header/LevelText"),
                                        At("Canvas/Header/LevelText/Caption"),
                                        At("Canvas/Header/Rubies/RubyText"),
                                        At("Canvas/Header/MoneyText"),
                                        At("Canvas/CupL"),
                                        At("Canvas/CupR")};
    int seen = 0;
    for (int frame = 0; frame < 160; ++frame) {
        Frames(1);
        for (const char* booster : {"moneyRain", "billsGun", "multiplicator"}) {
            const std::string picture = std::string("Canvas/BonusSpawn/Boosters/") + booster;
            if (!Object(picture.c_str()).activeInHierarchy()) {
                continue;
            }
            ++seen;
            const Placed amount = At((picture + "/Amount").c_str());
            for (const Placed& label : header) {
                ASSERT_FALSE(Overlap(amount.rect, label.rect))
                    << frame << " frames into the opening, the amount at " << Describe(amount.rect)
                    << " covers " << label.path << " at " << Describe(label.rect);
            }
        }
    }
    EXPECT_GT(seen, 60) << "the booster won is shown through the opening";
}

TEST_P(LayoutTest, ThrownValuesAndCupPayoutsNeverCoverTheHeader) {
    // Money rain with both cups paying (from level 4; a level-1 player's cup pays nothing), watched
    // frame by frame: no value shown, thrown or paid, covers a counter or a button of the header;
    // a payout stands on its own cup, and two never cover each other.
    Prefs::SetInt("bonusCountmoneyRain", 3);
    Prefs::SetFloat("moneyValuemoneyrain", 12);
    Prefs::SetInt("levelItemshoes", 1);
    Prefs::SetFloat("moneyValueshoes", 2.5e12f);
    LevelManager::Instance()->CheckMoneyFromCup();
    BonusManager::Instance()->StartBonus("moneyRain");
    ASSERT_TRUE(BonusManager::moneyRain);
    std::vector<Placed> header = Header();
    header.push_back(At("Canvas/Header/LevelText"));
    header.push_back(At("Canvas/Header/LevelText/Caption"));
    header.push_back(At("Canvas/Header/SettingsButton"));
    std::size_t thrown = 0, paid = 0;
    // Most of the rain's 10 s.
    for (int frame = 0; frame < 480; ++frame) {
        Frames(1);
        std::vector<Placed> values;
        for (const char* layer : {"Canvas/FloatingValues", "Canvas/CupValues"}) {
            engine::GameObject& holder = Object(layer);
            for (std::size_t i = 0; i < holder.childCount(); ++i) {
                engine::GameObject& value = holder.child(i);
                if (!value.activeInHierarchy() ||
                    value.GetComponentInChildren<engine::Graphic>()->color.a < 0.05f) {
                    continue;
                }
                values.push_back({value.name(), engine::ScreenRectOf(value.transform())});
            }
        }
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Placed& v = values[i];
            (v.path == "FxUICup" ? paid : thrown) += 1;
            for (const Placed& label : header) {
                ASSERT_FALSE(Overlap(v.rect, label.rect))
                    << frame << " frames in, " << v.path << " at " << Describe(v.rect) << " covers "
                    << label.path << " at " << Describe(label.rect);
            }
            for (std::size_t k = i + 1; k < values.size(); ++k) {
                if (v.path == "FxUICup" && values[k].path == "FxUICup") {
                    ASSERT_FALSE(Overlap(v.rect, values[k].rect)) << frame << " frames in, two payouts";
                }
            }
        }
    }
    EXPECT_GT(thrown, 20u) << "the rain throws";
    if (GetParam().level >= 4) {
        EXPECT_GT(paid, 30u) << "the cups pay";
    } else {
        EXPECT_EQ(paid, 0u) << "a cup below level 4 pays nothing";
    }
}

TEST_P(LayoutTest, ThePopUpsLinesNeverCoverOneAnother) {
    // Each reward pop-up's card: its title, picture, line, amount, rubies or note and claim button
    // stand apart inside the window (the glow behind the picture is meant to spread under them).
    for (const char* popup : {"DailyReward", "PremiumDailyReward"}) {
        SCOPED_TRACE(popup);
        // (Off the network here, the offline earnings would not open: their card is shown as is.)
        if (std::string(popup) == "DailyReward") {
            Object("Canvas/DailyReward").SetActive(true);
        } else {
            UIManager::Instance()->OpenPremiumDailyReward();
        }
        Seconds(1);
        engine::GameObject& card = Object((std::string("Canvas/") + popup + "/Card").c_str());
        ASSERT_TRUE(card.activeInHierarchy());
        std::vector<Placed> lines;
        for (std::size_t i = 0; i < card.childCount(); ++i) {
            const engine::GameObject& line = card.child(i);
            if (line.activeSelf() && line.name() != "Glow") {
                lines.push_back({line.name(), engine::ScreenRectOf(line.transform())});
            }
        }
        EXPECT_GE(lines.size(), 6u);
        ExpectApartAndInside(lines);
        Object((std::string("Canvas/") + popup).c_str()).SetActive(false);
    }
}

TEST_P(LayoutTest, TheNeonSignStaysInThePictureOnTheStageAndInTheMenu) {
    // The world is drawn to the reference's sides in every shape of window; the sign stands inside
    // them, clear of the trophy and the header's labels drawn over the world.
    engine::Transform& sign = Object("World/Sign").transform();
    auto expectInPicture = [&](const char* view) {
        SCOPED_TRACE(view);
        const engine::Camera& camera = *engine::Camera::main();
        const engine::Vector3 scale = sign.lossyScale();
        ScreenRect board{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (float x : {-0.5f, 0.5f}) {
            for (float y : {-0.5f, 0.5f}) {
                const engine::Vector3 corner =
                    sign.position() + sign.rotation() * engine::Vector3{x * scale.x, y * scale.y, 0};
                const engine::Vector3 on = camera.WorldToScreenPoint(corner);
                ASSERT_GT(on.z, 0) << "the sign is behind the camera";
                board.min = {std::min(board.min.x, on.x), std::min(board.min.y, on.y)};
                board.max = {std::max(board.max.x, on.x), std::max(board.max.y, on.y)};
            }
        }
        EXPECT_TRUE(board.min.x >= 0 && board.max.x <= 1080) << "the sign at " << Describe(board);
        for (const char* over : {"Canvas/CupR", "Canvas/Header/LevelText", "Canvas/Header/MoneyText"}) {
            const Placed widget = At(over);
            EXPECT_FALSE(Overlap(board, widget.rect)) << "the sign at " << Describe(board) << " is under "
                                                      << over << " at " << Describe(widget.rect);
        }
    };
    expectInPicture("on the stage");
    Tap(CentreOf("Canvas/MenuButton/Shop"));
    Seconds(1.5f);
    expectInPicture("with the shop open");
}

TEST_P(LayoutTest, EachTabAtRestShowsWholeRowsUnderTheHalfThatClosesTheMenu) {
    // Each tab opened and left to settle: every row the list shows is whole, the list shows the
    // list's header and at least one row, and it starts under the half of the screen where a tap
    // closes the menu. The same window turned to the reference's shape shows fewer rows.
    std::array<int, 4> shown{};
    for (int i = 0; i < 4; ++i) {
        shown[i] = WholeRowsOfTab(i);
    }
    if (std::string(GetParam().shape.name) == "tall phone" && GetParam().level == 120) {
        UseWindow({"reference", 0, 0});
        for (int i = 0; i < 4; ++i) {
            EXPECT_GT(shown[i], WholeRowsOfTab(i)) << kTabs[i];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, LayoutTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = std::string(param.param.shape.name) + "_level" +
                                                std::to_string(param.param.level);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
