// Every still text of the still screens (the header, the rows, the pop-ups, the hints, the settings)
// reads at a contrast of 4.5:1 or more against what is drawn behind it: the frame is drawn once with
// its texts and once without them, and each text's colour is measured against the pixels its box
// covers in the second (or against its outline's colour, when it has one).
#include "ScenarioPlayer.h"
#include "platform/desktop/SdlPainter.h"

#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "render/SceneRenderer.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 390, kHeight = 844; // a phone
constexpr double kLeast = 4.5;

// WCAG's relative luminance of a colour (components 0..1, sRGB).
double Luminance(double r, double g, double b) {
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Texts that come and go (titles popping in, values floating away) are not still texts.
bool Still(const engine::GameObject& o) {
    for (const engine::GameObject* at = &o; at; at = at->parent()) {
        if (at->name().rfind("FxUI", 0) == 0 || at->name() == "MultiplicatorDX") {
            return false;
        }
        if (auto* animator = at->GetComponent<engine::Animator>(); animator && animator->HasState("Show")) {
            return false;
        }
    }
    return true;
}

void Gather(engine::GameObject& o, std::vector<engine::Text*>& texts) {
    if (!o.activeSelf()) {
        return;
    }
    for (const auto& c : o.components()) {
        if (auto* text = dynamic_cast<engine::Text*>(c.get());
            text && text->enabled() && !text->text.empty() && text->color.a > 0.3f && Still(o)) {
            texts.push_back(text);
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        Gather(o.child(i), texts);
    }
}

struct Measured {
    std::string path;
    double ratio = 0;
};

std::string PathOf(const engine::GameObject& o) {
    return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name();
}

// A colour laid at alpha `a` over a pixel.
render::Rgba Over(const engine::Color& c, float a, const render::Rgba& p) {
    return {a * c.r + (1 - a) * p.r, a * c.g + (1 - a) * p.g, a * c.b + (1 - a) * p.b, 1};
}

double LuminanceOf(const render::Rgba& c) {
    return Luminance(c.r, c.g, c.b);
}

// The contrast that nine in ten of the pixels behind the text give it: against the pixel itself,
// or, for a text with an outline, against the outline laid over that pixel (the letters' edge).
double Against(const engine::Text& text, const render::Image& behind, const render::ScreenFit& fit) {
    const engine::Color c = text.color;
    const engine::Outline* outline = text.gameObject().GetComponent<engine::Outline>();
    const engine::ScreenRect r = engine::ScreenRectOf(text.transform());
    const int x0 = std::max(0, static_cast<int>(fit.offsetX + r.min.x * fit.scale));
    const int x1 = std::min(behind.width, static_cast<int>(fit.offsetX + r.max.x * fit.scale));
    const int y0 = std::max(0, static_cast<int>(fit.offsetY + (fit.referenceH - r.max.y) * fit.scale));
    const int y1 =
        std::min(behind.height, static_cast<int>(fit.offsetY + (fit.referenceH - r.min.y) * fit.scale));
    std::vector<double> ratios;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            render::Rgba back = behind.At(x, y);
            if (outline) {
                back = Over(outline->effectColor, outline->effectColor.a * c.a, back);
            }
            ratios.push_back(Contrast(LuminanceOf(Over(c, c.a, back)), LuminanceOf(back)));
        }
    }
    if (ratios.empty()) {
        return -1; // off the screen
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 10];
}

std::vector<Measured> Measure(const char* name, std::string& log) {
    std::vector<Measured> found;
    sim::ParseResult parsed = sim::LoadScenario(std::string(SCREENSHOT_SCENARIOS) + "/" + name + ".scn");
    if (auto* error = std::get_if<sim::ScenarioError>(&parsed)) {
        log = error->Describe();
        return found;
    }
    auto painter = render::SdlPainter::CreateOffscreen(kWidth, kHeight);
    render::SceneRenderer renderer;
    engine::Screen::SetWindowSize(kWidth, kHeight);
    sim::PlayOptions options;
    options.registerScenes = [](engine::Engine& engine) { return scenes::RegisterGameScenes(engine); };
    options.atEnd = [&](engine::Engine& engine) {
        std::vector<engine::Text*> texts;
        for (std::size_t i = 0; i < engine.activeScene()->rootCount(); ++i) {
            Gather(engine.activeScene()->root(i), texts);
        }
        // What is behind the texts: the frame without them (the same frame twice, so that what the
        // drawing keeps is the same).
        std::vector<float> alphas;
        for (engine::Text* t : texts) {
            alphas.push_back(t->color.a);
            t->color.a = 0;
        }
        for (int i = 0; i < 2; ++i) {
            painter->BeginFrame();
            renderer.Draw(engine, *painter, kWidth, kHeight);
            painter->EndFrame();
        }
        const render::Image behind = painter->ReadPixels();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i]->color.a = alphas[i];
            const double ratio = Against(*texts[i], behind, renderer.fit());
            if (ratio >= 0) {
                found.push_back({PathOf(texts[i]->gameObject()) + " \"" + texts[i]->text + "\"", ratio});
            }
        }
    };
    std::ostringstream out;
    const sim::FileOutcome outcome = sim::PlayScenario(std::get<sim::Scenario>(parsed), options, out);
    engine::Screen::SetWindowSize(0, 0);
    log = out.str();
    if (outcome.failed > 0 || outcome.stopped) {
        log += "\nthe scenario did not pass";
        found.clear();
    }
    return found;
}

class StillTexts : public ::testing::TestWithParam<const char*> {};

TEST_P(StillTexts, ReadAtAContrastOfFourAndAHalfToOne) {
    engine::Log::SetEcho(false);
    std::string log;
    const std::vector<Measured> texts = Measure(GetParam(), log);
    engine::Log::SetEcho(true);
    ASSERT_FALSE(texts.empty()) << log;
    for (const Measured& m : texts) {
        EXPECT_GE(m.ratio, kLeast) << m.path << " reads at " << m.ratio << ":1";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, StillTexts,
                         ::testing::Values("fresh_start", "upgrade_tab", "shop_tab", "achievements_tab",
                                           "home_view", "offline_earnings", "daily_gift", "converter",
                                           "tutorial_home", "tutorial_upgrade", "settings_panel"),
                         [](const ::testing::TestParamInfo<const char*>& shown) {
                             return std::string(shown.param);
                         });

} // namespace
