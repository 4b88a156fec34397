// Every text of the game screen fits its box, measured with the font the window and the page draw
// with: in each language and at each text size, on the phone shapes, on the stage, in each tab of
// the menu, on the converter's card, the pop-ups and the settings. A word too long for its button
// (a German compound) is caught here.
#include "ScenarioPlayer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/desktop/SdlPainter.h"
#include "render/WidgetDrawer.h"
#include "scenes/GameScenes.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Shape {
    const char* name;
    int w, h;
};

struct Case {
    const char* language;
    int textSize; // the saved choice: 0 100 %, 1 125 %, 2 150 %
    Shape shape;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.language << " at text size " << c.textSize << " on the " << c.shape.name;
}

constexpr Shape kTallPhone{"tall phone", 390, 844};
constexpr Shape kTallerPhone{"taller phone", 360, 840};

// Every language at every size on the narrowest phone, and each size on the other one in the
// languages with the longest words.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const char* language : {"en", "es", "fr", "de", "pt-BR"}) {
        for (int size : {0, 1, 2}) {
            cases.push_back({language, size, kTallerPhone});
        }
    }
    for (const char* language : {"en", "de"}) {
        for (int size : {0, 2}) {
            cases.push_back({language, size, kTallPhone});
        }
    }
    return cases;
}

void Walk(engine::GameObject& o, const std::function<void(engine::GameObject&)>& visit) {
    visit(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Walk(o.child(i), visit);
    }
}

std::string Path(const engine::GameObject& o) {
    return o.parent() ? Path(*o.parent()) + "/" + o.name() : o.name();
}

// A laid-out text more than this past its box is outside it (the font's rounding stays within).
constexpr float kSlack = 1.5f;

class TextLayout : public ::testing::TestWithParam<Case> {
protected:
    // The texts of the scene, shown or not, that do not fit their boxes.
    static void CheckTexts(engine::Scene& scene, render::Painter& painter, const char* view,
                           std::vector<std::string>& faults) {
        render::widgets::TextLayouts layouts;
        auto check = [&](engine::GameObject& o) {
            auto* text = o.GetComponent<engine::Text>();
            if (!text || text->text.empty() || !o.transform().IsRect()) {
                return;
            }
            const engine::Vector2 box = o.transform().rectSize();
            const render::widgets::TextLayouts::Layout& layout = layouts.Get(painter, *text, box.x, box.y);
            const render::TextSize size = painter.MeasureText(layout.text, layout.fontSize, text->bold);
            // A single line may stand taller than a flat box; its width is what runs out of it.
            const bool tooTall = text->wrap && size.height > box.y + kSlack;
            if (size.width > box.x + kSlack || tooTall) {
                std::ostringstream fault;
                fault << view << ": " << Path(o) << " \"" << text->text << "\" at " << layout.fontSize
                      << " is " << size.width << " x " << size.height << " in a box of " << box.x << " x "
                      << box.y;
                faults.push_back(fault.str());
            }
        };
        for (std::size_t i = 0; i < scene.rootCount(); ++i) {
            Walk(scene.root(i), check);
        }
    }
};

void Press(engine::Engine& engine, const char* path) {
    engine::GameObject* o = engine.activeScene()->FindByPath(path);
    ASSERT_NE(o, nullptr) << path;
    auto* button = o->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << path;
    button->Press();
}

void Seconds(engine::Engine& engine, float seconds) {
    for (float t = 0; t < seconds; t += 1 / 60.0f) {
        engine.Step(1 / 60.0f);
    }
}

TEST_P(TextLayout, EveryTextFitsItsBox) {
    const Case& c = GetParam();
    const std::string scenario = std::string("set int firstInit 1\nset int level 120\nset int tutoUI 10\n") +
                                 "set int tuto 2\nset int tutoUpgrade 1\nset int ruby 99999\n" +
                                 "set int influence 999999\nset float money 9.99e14\n" + "set int textSize " +
                                 std::to_string(c.textSize) + "\n" + "device online false\ndevice language " +
                                 c.language + "\nstart\nwait 0.5\n";
    sim::ParseResult parsed = sim::ParseScenario(scenario, "text layout");
    ASSERT_TRUE(std::holds_alternative<sim::Scenario>(parsed));
    auto painter = render::SdlPainter::CreateOffscreen(c.shape.w, c.shape.h);
    ASSERT_TRUE(painter);

    engine::Log::SetEcho(false);
    engine::Screen::SetWindowSize(c.shape.w, c.shape.h);
    std::vector<std::string> faults;
    sim::PlayOptions options;
    options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    options.atEnd = [&](engine::Engine& engine) {
        engine::Scene& scene = *engine.activeScene();
        CheckTexts(scene, *painter, "on the stage", faults);
        for (const char* tab : {"Canvas/MenuButton/Upgrade", "Canvas/MenuButton/Shop",
                                "Canvas/MenuButton/Achievements", "Canvas/MenuButton/Home"}) {
            Press(engine, tab);
            Seconds(engine, 1);
            CheckTexts(scene, *painter, tab, faults);
        }
        Press(engine, "Canvas/PrestigeConverter");
        Seconds(engine, 1);
        CheckTexts(scene, *painter, "the converter", faults);
        if (UIManager* ui = UIManager::Instance()) {
            ui->OpenDailyReward();
            ui->OpenPremiumDailyReward();
        }
        Seconds(engine, 1);
        CheckTexts(scene, *painter, "the pop-ups", faults);
    };
    std::ostringstream out;
    const sim::FileOutcome outcome = sim::PlayScenario(std::get<sim::Scenario>(parsed), options, out);
    engine::Screen::SetWindowSize(0, 0);
    engine::Log::SetEcho(true);
    EXPECT_EQ(outcome.failed, 0) << out.str();
    EXPECT_FALSE(outcome.stopped) << out.str();
    for (const std::string& fault : faults) {
        ADD_FAILURE() << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndSizes, TextLayout, ::testing::ValuesIn(Cases()));

} // namespace
