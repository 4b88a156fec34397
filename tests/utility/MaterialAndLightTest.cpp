/*
 * Exercises material fades, gradient materials and the blinking light against exact values. The
 * fixtures add their objects to the common utility scene and step it in frames of 1/8 s, which
 * keeps the expected fractions exact. The tweens take their first step inside the call that starts
 * them, while the blinker shows its start value on its first frame. The gradient tests need no
 * scene and only read back what was stored in the material.
 */
#include "UtilityTestScene.h"

#include "engine/Light.h"
#include "engine/MeshRenderer.h"
#include "engine/Shader.h"
#include "utility/GradientCreator.h"
#include "utility/LightBlink.h"
#include "utility/Pellam.h"

using namespace engine;
using PellamUtilities::GradientCreator;
using PellamUtilities::Pellam;

namespace {

// Two objects share one material, so a tween that wrote to the shared one would change both.
class MaterialTweenTest : public UtilityScene {
protected:
    void SetUp() override {
        // Has to be assigned before the base SetUp runs, because that is what builds the scene
        // with it.
        extraBuild = [](Scene& s) {
            auto shared = std::make_shared<Material>(Shader::Find("Standard"));
            shared->SetColor({0.2f, 0.4f, 0.6f, 1});
            s.CreateObject("Bill A").AddComponent<MeshRenderer>().SetSharedMaterial(shared);
            s.CreateObject("Bill B").AddComponent<MeshRenderer>().SetSharedMaterial(shared);
        };
        UtilityScene::SetUp();
    }
    // Reads whatever material the renderer holds now, which after a tween is the object's own
    // copy. The object must have a renderer; there is no null check.
    Color ColorOf(std::string_view name) {
        return Object(name).GetComponent<MeshRenderer>()->sharedMaterial()->color();
    }
};

TEST_F(MaterialTweenTest, OpacityMaterialFadesTheObjectsOwnCopyOnly) {
    bool done = false;
    Pellam::OpacityMaterial(Object("Bill A").transform(), 0.25f, 0.25f, 0, [&] { done = true; });
    // The fade lasts 0.25 s, two frames of 1/8 s, and by then the callback has run as well.
    Frames(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(ColorOf("Bill A"), (Color{0.2f, 0.4f, 0.6f, 0.25f}));
    EXPECT_EQ(ColorOf("Bill B"), (Color{0.2f, 0.4f, 0.6f, 1})) << "the material it shared is untouched";

    Pellam::ColorMaterial(Object("Bill B").transform(), Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 0.5f);
    // No frame has run since the call: its first step of 0.125 s out of 0.5 s already gives 0.25
    // on each channel.
    EXPECT_EQ(ColorOf("Bill B"), (Color{0.25f, 0.25f, 0.25f, 0.25f})) << "from the given start";
}

// Without a renderer the tween does not start, so its callback is not called either, even after
// four frames, twice the duration asked for.
TEST_F(MaterialTweenTest, ObjectWithoutRendererIsLeftAlone) {
    bool done = false;
    Pellam::OpacityMaterial(Target(), 0, 0.25f, 0, [&] { done = true; });
    Pellam::ColorMaterial(Target(), Color::Black(), 0.25f, 0, [&] { done = true; });
    Frames(4);
    EXPECT_FALSE(done);
}

TEST(GradientCreatorTest, StopsAreEvenlySpacedWhateverTheKeyTimes) {
    struct Case {
        const char* name;
        std::vector<float> keyTimes;
        std::vector<float> anchors;
    };
    // The key times are uneven on purpose. The anchors depend on the index alone, i / (n - 1), so
    // four keys give 0, 1/3, 2/3 and 1 although three of them lie at 0.9 or later.
    const Case cases[] = {
        {"two keys", {0.1f, 0.2f}, {0, 1}},
        {"four keys", {0, 0.9f, 0.95f, 1}, {0, 1.0f / 3, 2.0f / 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Gradient g;
        std::vector<Color> colors;
        for (std::size_t i = 0; i < c.keyTimes.size(); ++i) {
            // The red channel differs per key, so a changed order of colours would show.
            Color color{static_cast<float>(i) / 4, 0.5f, 1, 0.5f};
            g.colorKeys.push_back({color, c.keyTimes[i]});
            colors.push_back(color);
        }
        // Two alpha keys that must leave no trace: the material gets five alphas of 1 at fixed
        // anchors instead.
        g.alphaKeys = {{0.1f, 0}, {0.3f, 1}};
        std::shared_ptr<Material> m = Pellam::GradientMaterialCreator(g);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->shader(), Shader::Find("Orsen/Sprites/LinearAlphaGradient"));
        EXPECT_EQ(m->GetColorArray("_Colors"), colors);
        EXPECT_EQ(m->GetFloatArray("_ColorAnchors"), c.anchors);
        EXPECT_EQ(m->GetInt("_ColorCount"), static_cast<int>(colors.size()));
        EXPECT_EQ(m->GetFloatArray("_Alphas"), (std::vector<float>{1, 1, 1, 1, 1})) << "alpha keys unused";
        EXPECT_EQ(m->GetFloatArray("_AlphaAnchors"), (std::vector<float>{0, 0.3f, 0.5f, 0.7f, 1}));
        EXPECT_EQ(m->GetInt("_AlphaCount"), 5);
    }
}

TEST(GradientCreatorTest, EachExecuteReturnIsANewMaterial) {
    GradientCreator creator(Gradient{{{Color::White(), 0}, {Color::Black(), 1}}, {}},
                            GradientCreator::RadialAlpha);
    auto a = creator.ExecuteReturn();
    auto b = creator.ExecuteReturn();
    // Compares the pointers, so equal content in two materials still passes; the content is
    // compared below.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->shader()->name(), "Orsen/Sprites/RadialAlphaGradient");
    EXPECT_EQ(a->GetColorArray("_Colors"), b->GetColorArray("_Colors"));
    EXPECT_EQ(a->GetFloatArray("_ColorAnchors"), b->GetFloatArray("_ColorAnchors"));
    // A type outside the known ones leaves the shader null at construction, before a material is
    // asked for.
    EXPECT_EQ(GradientCreator(Gradient{}, static_cast<GradientCreator::GradientType>(7)).shader, nullptr);
}

class LightBlinkTest : public UtilityScene {
protected:
    // A lamp with a light (colour white, intensity 1, range 10) and a blinker; its first frame runs.
    LightBlink& Lamp(const LightBlink::Settings& settings) {
        GameObject& lamp = engine.activeScene()->CreateObject("Lamp");
        // Added before the blinker, so that the light is already on the object when the blinker is
        // created.
        light = &lamp.AddComponent<Light>();
        LightBlink& blink = lamp.AddComponent<LightBlink>(settings);
        return blink;
    }
    // The light of the lamp made last, owned by its object; null until Lamp is called.
    Light* light = nullptr;
};

TEST_F(LightBlinkTest, ListsTooShortAreReportedAndTheirChannelStaysOff) {
    struct Case {
        const char* name;
        LightBlink::Settings settings;
        // The end of the error line; the check puts "Lampe (Lamp" in front of it.
        std::string message;
    };
    // In the last case the light's own range counts as an entry, so an empty list is reported as
    // one value and not as none.
    const Case cases[] = {
        {"one colour",
         {.modifyColor = true, .colors = {Color::Black()}},
         ") : Une seule couleur est sélectionnée"},
        {"no colour", {.modifyColor = true}, ") : Aucune couleur sélectionnée"},
        {"one intensity",
         {.modifyIntensity = true, .intensities = {3}},
         ") : Une seule intensité est sélectionnée"},
        {"no intensity", {.modifyIntensity = true}, ") : Aucune intensité sélectionnée"},
        {"one range", {.modifyRange = true, .ranges = {3}}, ") : Une seule range est sélectionnée"},
        {"no range", {.modifyRange = true}, ") : Aucune range sélectionnée"},
        {"no range, own value first",
         {.selectedIsFirst = true, .modifyRange = true},
         ") : Une seule range est sélectionnée"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's error, so that the list compared below holds this case's
        // alone.
        Log::Clear();
        Lamp(c.settings);
        Frames(5);
        // Five frames ran and one line is expected: the fault is reported once, not per frame.
        EXPECT_EQ(Errors(), std::vector<std::string>{"Lampe (Lamp" + c.message});
        EXPECT_EQ(light->color, Color::White());
        EXPECT_EQ(light->intensity, 1);
        EXPECT_EQ(light->range, 10);
        engine.Destroy(light->gameObject());
    }
}

TEST_F(LightBlinkTest, OwnValueFirstBlinksBetweenItAndTheOneEntry) {
    // A step of 0.5 s is four frames of 1/8 s, so the intensity moves by (3 - 1) / 4 = 0.5 a
    // frame.
    Lamp({.selectedIsFirst = true, .modifyIntensity = true, .intensities = {3}, .timeIntensity = 0.5f});
    std::vector<float> shown;
    for (int i = 0; i < 12; ++i) {
        engine.Step(kDt);
        shown.push_back(light->intensity);
    }
    // 1 -> 3 over the step time, 3 shown once more as the next step starts at it, then 3 -> 1.
    EXPECT_EQ(shown, (std::vector<float>{1, 1.5f, 2, 2.5f, 3, 3, 2.5f, 2, 1.5f, 1, 1, 1.5f}));
}

TEST_F(LightBlinkTest, ChannelsRunIndependentlyAndABadOneStopsOnlyItself) {
    Lamp({.modifyColor = true,
          .colors = {Color::Black()},
          .modifyIntensity = true,
          .intensities = {0, 4, 8},
          .timeIntensity = 0.25f,
          .modifyRange = true,
          .ranges = {10, 20},
          .timeRange = 0.5f});
    std::vector<float> intensity, range;
    for (int i = 0; i < 7; ++i) {
        engine.Step(kDt);
        intensity.push_back(light->intensity);
        range.push_back(light->range);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{"Lampe (Lamp) : Une seule couleur est sélectionnée"});
    EXPECT_EQ(light->color, Color::White());
    // Two frames a step: 0, 2, 4, then 4 again as the next step starts, 6, 8, and 8 again. The
    // light's own intensity of 1 does not appear, because its value was not asked to come first.
    EXPECT_EQ(intensity, (std::vector<float>{0, 2, 4, 4, 6, 8, 8}));
    // Four frames a step, (20 - 10) / 4 = 2.5 each, then back down, since after the last entry
    // comes the first.
    EXPECT_EQ(range, (std::vector<float>{10, 12.5f, 15, 17.5f, 20, 20, 17.5f}));
}

} // namespace
