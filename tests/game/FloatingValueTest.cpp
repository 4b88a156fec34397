#include "GameFixture.h"

#include "core/Clicker.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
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

} // namespace
