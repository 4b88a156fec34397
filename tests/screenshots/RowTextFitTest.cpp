// Every text of the menu's rows fits its box as the window draws it: the title, the description,
// the prices and the lines of ours, on every tab, on the phone shapes and the reference, with the
// long values a player far on meets. Measured with the window's own fonts.
#include "GameFixture.h"

#include "engine/ui/Text.h"
#include "platform/desktop/SdlPainter.h"
#include "render/WidgetDrawer.h"

#include <algorithm>
#include <string>
#include <vector>

using engine::Prefs;

namespace {

const WindowShape kShapes[] = {{"reference", 0, 0}, {"tall phone", 390, 844}, {"taller phone", 360, 840}};

struct Case {
    WindowShape shape;
    int level;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const WindowShape& shape : kShapes) {
        for (int level : {1, 4, 120}) {
            cases.push_back({shape, level});
        }
    }
    return cases;
}

class RowTextFitTest : public GameFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        painter = render::SdlPainter::CreateOffscreen(64, 64);
        ASSERT_NE(painter, nullptr);
    }

    void StartAt(int level) {
        Start([level] {
            Prefs::SetInt("firstInit", 1);
            Prefs::SetInt("level", level);
            Prefs::SetInt("tutoUI", 10);
            Prefs::SetInt("tuto", 2);
            Prefs::SetInt("tutoUpgrade", 1);
            Prefs::SetInt("ruby", 99999);
            Prefs::SetInt("influence", 999999);
            Prefs::SetFloat("money", 9.99e14f);
            // Long values: every item far on, the critical chance at its most digits.
            for (const char* item : {"nbrbills", "billsvalue", "critical", "headwear", "shoes", "accessories",
                                     "scepter", "jump", "moneyrain", "billsgun", "multiplicator"}) {
                Prefs::SetInt((std::string("levelItem") + item).c_str(), 99);
            }
            Prefs::SetFloat("moneyValuecritical", 0.999f);
        });
        Seconds(0.5f);
    }

    // Each text under a tab's list, drawn at the size the window's layout gives it, inside its box.
    void ExpectEveryTextFits(const char* tab, const char* list) {
        Tap(CentreOf((std::string("Canvas/MenuButton/") + tab).c_str()));
        Seconds(1);
        std::size_t checked = 0;
        Walk(Object(list), tab, checked);
        EXPECT_GT(checked, 8u) << tab;
    }

    void Walk(const engine::GameObject& o, const std::string& where, std::size_t& checked) {
        if (!o.activeSelf()) {
            return;
        }
        const auto* text = o.GetComponent<engine::Text>();
        if (text && !text->text.empty()) {
            const engine::Vector2 box = o.transform().rectSize();
            const render::widgets::TextLayouts::Layout& drawn = layouts.Get(*painter, *text, box.x, box.y);
            const render::TextSize size = painter->MeasureText(drawn.text, drawn.fontSize, text->bold);
            EXPECT_LE(size.width, box.x + 1) << where << " \"" << text->text << "\" at " << drawn.fontSize;
            EXPECT_LE(size.height, box.y + 1) << where << " \"" << text->text << "\" at " << drawn.fontSize;
            ++checked;
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            Walk(o.child(i), where + "/" + o.child(i).name(), checked);
        }
    }

    std::unique_ptr<render::SdlPainter> painter;
    render::widgets::TextLayouts layouts;
};

TEST_P(RowTextFitTest, EveryRowTextFitsItsBoxOnEveryTab) {
    UseWindow(GetParam().shape);
    StartAt(GetParam().level);
    ExpectEveryTextFits("Upgrade", "Canvas/MenuDock/Menu/Scroll0/Content");
    ExpectEveryTextFits("Shop", "Canvas/MenuDock/Menu/Scroll1/Content");
    ExpectEveryTextFits("Achievements", "Canvas/MenuDock/Menu/Scroll2/Content");
    ExpectEveryTextFits("Home", "Canvas/MenuDock/Menu/Scroll3/Content");
}

INSTANTIATE_TEST_SUITE_P(Shapes, RowTextFitTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name = std::string(param.param.shape.name) + "_level" +
                                                std::to_string(param.param.level);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace
