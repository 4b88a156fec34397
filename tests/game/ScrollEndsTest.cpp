// The menu's lists dragged past their ends spring back, on the real scene with real drags: the
// upgrade list is kept taller than its rows at every level, and must not rest on empty space.
#include "GameFixture.h"

#include "engine/Transform.h"

#include <string>

using engine::Prefs;

namespace {

struct ScrollCase {
    const char* tab;
    const char* list;
    const char* lastRow;
    int level;
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.tab << " at level " << c.level;
}

class ScrollEndsTest : public GameFixture, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollEndsTest, AListPulledPastItsLastRowSpringsBackToIt) {
    const ScrollCase c = GetParam();
    Start([&] {
        Prefs::SetInt("firstInit", 1);
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("tutoUpgrade", 1);
        Prefs::SetInt("level", c.level);
    });
    Tap(CentreOf((std::string("Canvas/MenuButton/") + c.tab).c_str()));
    Seconds(1);
    const std::string list = std::string("Canvas/MenuDock/Menu/") + c.list;
    const engine::ScreenRect view = engine::ScreenRectOf(Object(list.c_str()).transform());
    // A long fling up, far past the end.
    const engine::Vector2 from{(view.min.x + view.max.x) / 2, view.min.y + 20};
    Down(from);
    for (int i = 1; i <= 30; ++i) {
        engine.input().PointerMove(from + engine::Vector2{0, 60.0f * static_cast<float>(i)});
        Frames(1);
    }
    Up(from + engine::Vector2{0, 1800});
    Seconds(2);
    const engine::ScreenRect last =
        engine::ScreenRectOf(Object((list + "/Content/" + c.lastRow).c_str()).transform());
    // The last row is back at the foot of the list, whole; the list is not left above it.
    EXPECT_GE(last.min.y, view.min.y - 1) << "the last row is cut off below";
    EXPECT_LE(last.min.y, view.min.y + 40) << "the list rests past its last row";
}

INSTANTIATE_TEST_SUITE_P(Tabs, ScrollEndsTest,
                         ::testing::Values(ScrollCase{"Upgrade", "Scroll0", "moneyrain", 4},
                                           ScrollCase{"Upgrade", "Scroll0", "multiplicator", 8},
                                           ScrollCase{"Achievements", "Scroll2", "Battle", 4}),
                         [](const ::testing::TestParamInfo<ScrollCase>& shown) {
                             return std::string(shown.param.tab) + std::to_string(shown.param.level);
                         });

} // namespace
