#include "GameFixture.h"

#include "core/Clicker.h"
#include "core/LevelManager.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::Prefs;

namespace {

// The values shown now: active, and not yet faded out.
std::vector<engine::GameObject*> Shown(engine::GameObject& layer) {
    std::vector<engine::GameObject*> shown;
    for (std::size_t i = 0; i < layer.childCount(); ++i) {
        engine::GameObject& value = layer.child(i);
        if (!value.activeSelf() || value.IsDestroyed()) {
            continue;
        }
        for (engine::Graphic* g : value.GetComponentsInChildren<engine::Graphic>()) {
            if (g->color.a > 0.01f) {
                shown.push_back(&value);
                break;
            }
        }
    }
    return shown;
}

TEST_F(GameFixture, ThrownValuesFanOutUnderTheWidgetsAndThinOutWhenMany) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetFloat("moneyNeed", 1e9f);
    });
    engine::GameObject& canvas = Object("Canvas");
    engine::GameObject& layer = Object("Canvas/FloatingValues");
    // Under every other widget: the canvas draws its first child first.
    EXPECT_EQ(layer.transform().GetSiblingIndex(), 0u);

    // A fast swipe's worth of throws at one point, one a frame: never more than a handful shown.
    Clicker& clicker = *Clicker::Instance();
    std::size_t most = 0;
    for (int i = 0; i < 60; ++i) {
        clicker.SpawnMoney({540, 1000, 0}, true, false);
        Frames(1);
        most = std::max(most, Shown(layer).size());
    }
    EXPECT_LE(most, 14u); // eight kept, and the few giving way to them
    EXPECT_GE(most, 6u);
    // They fan out from the finger rather than stacking in a column.
    Seconds(0.3f);
    std::vector<float> xs;
    for (engine::GameObject* v : Shown(layer)) {
        xs.push_back(v->transform().position().x);
    }
    ASSERT_FALSE(xs.empty());
    const auto [left, right] = std::minmax_element(xs.begin(), xs.end());
    EXPECT_GT(*right - *left, 40.0f);
    // A second and a half later all are gone from the screen; the thrower still removes them.
    Seconds(1.2f);
    EXPECT_TRUE(Shown(layer).empty());
    Seconds(1);
    EXPECT_EQ(layer.childCount(), 0u);
    (void)canvas;
}

// (The payouts show in a layer of their own over the cups, so that the header's counters beside
// them are never drawn over.)
TEST_F(GameFixture, ACupsPayoutShowsOnItsCupInsteadOfScatteringLikeAThrow) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetInt("level", 4);
        Prefs::SetInt("firstInit", 1);
        Prefs::SetInt("levelItemshoes", 1);
        Prefs::SetFloat("moneyValueshoes", 5);
        Prefs::SetFloat("moneyNeed", 1e9f);
    });
    engine::GameObject& layer = Object("Canvas/CupValues");
    std::vector<engine::Vector3> payouts;
    for (int frame = 0; frame < 75 && payouts.size() < 2; ++frame) {
        Frames(1);
        for (std::size_t i = 0; i < layer.childCount(); ++i) {
            if (layer.child(i).name() == "FxUICup") {
                payouts.push_back(layer.child(i).transform().position());
            }
        }
    }
    // On the frame they appear: where the cups pay, whatever the values shown around them; the
    // right one moved in from the window's edge, over its cup.
    ASSERT_EQ(payouts.size(), 2u);
    EXPECT_EQ(payouts[0], (engine::Vector3{91.5f, 1756, 0}));
    EXPECT_EQ(payouts[1], (engine::Vector3{1012, 1756, 0}));
}

// The most values in one clump, each within a value's width and height of another: a column
// over the finger's line is one tall clump.
std::size_t Clump(const std::vector<engine::GameObject*>& shown, engine::Vector2 room) {
    std::vector<engine::Vector3> at;
    for (const engine::GameObject* v : shown) {
        at.push_back(v->transform().position());
    }
    std::vector<int> clump(at.size(), -1);
    std::size_t most = 0;
    for (std::size_t first = 0; first < at.size(); ++first) {
        if (clump[first] >= 0) {
            continue;
        }
        std::vector<std::size_t> open{first};
        clump[first] = static_cast<int>(first);
        std::size_t size = 0;
        while (!open.empty()) {
            const std::size_t i = open.back();
            open.pop_back();
            ++size;
            for (std::size_t j = 0; j < at.size(); ++j) {
                if (clump[j] < 0 && std::fabs(at[i].x - at[j].x) < room.x &&
                    std::fabs(at[i].y - at[j].y) < room.y) {
                    clump[j] = static_cast<int>(first);
                    open.push_back(j);
                }
            }
        }
        most = std::max(most, size);
    }
    return most;
}

class FastSwipeTest : public GameFixture, public ::testing::WithParamInterface<WindowShape> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseWindow(GetParam());
    }
};

TEST_P(FastSwipeTest, ValuesThrownUpAndDownOneLineSpreadOutInsteadOfStackingIntoAColumn) {
    Start([] {
        Prefs::SetInt("tutoUI", 10);
        Prefs::SetInt("tuto", 2);
        Prefs::SetFloat("moneyNeed", 1e9f);
    });
    engine::GameObject& layer = Object("Canvas/FloatingValues");
    // Fast swipes up and down the middle of the stage, four frames each, one after the other.
    std::size_t most = 0, tallest = 0;
    for (int swipe = 0; swipe < 16; ++swipe) {
        const engine::Vector2 from{540, swipe % 2 == 0 ? 700.0f : 1200.0f};
        const engine::Vector2 to{540, swipe % 2 == 0 ? 1150.0f : 760.0f};
        engine.input().PointerDown(from);
        Frames(1);
        for (int i = 1; i <= 4; ++i) {
            engine.input().PointerMove(from + (to - from) * (static_cast<float>(i) / 4));
            Frames(1);
            const std::vector<engine::GameObject*> shown = Shown(layer);
            most = std::max(most, shown.size());
            tallest = std::max(tallest, Clump(shown, {160, 120}));
        }
        engine.input().PointerUp(to);
        Frames(1);
    }
    EXPECT_GE(LevelManager::Instance()->currMoney, 60.0f) << "every throw counts, shown or not";
    EXPECT_GE(most, 5u) << "a fast swipe shows many values";
    EXPECT_LE(most, 14u);
    EXPECT_LE(tallest, 4u) << "values stacked into a column over the finger's line";
}

INSTANTIATE_TEST_SUITE_P(Shapes, FastSwipeTest,
                         ::testing::Values(WindowShape{"reference", 0, 0},
                                           WindowShape{"tall_phone", 390, 844}),
                         [](const ::testing::TestParamInfo<WindowShape>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
