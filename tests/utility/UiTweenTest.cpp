/*
 * Checks the tweens for UI elements: anchored position, turn about z, and an image's colour,
 * opacity, fill and gradient material. The fixture adds a "Widget" with a rectangle and an image
 * to the base scene, while the plain "Target" serves for calls on an object that has neither. Most
 * expected values follow from the 1/8 s frame: a 0.25 s tween is halfway after the call, at its
 * end after one frame and complete after two. Several tests start a second tween on the same
 * widget, and run enough frames first for the earlier one to finish.
 */
#include "UtilityTestScene.h"

#include "engine/Shader.h"
#include "engine/ui/Image.h"
#include "utility/Pellam.h"

using namespace engine;
using PellamUtilities::Pellam;
using PellamUtilities::UI::GradientUI;

namespace {

class UiTweenTest : public UtilityScene {
protected:
    // extraBuild has to be set before the base SetUp runs, because that loads the scene and the
    // scene's builder is what calls it. Set later, it would leave the scene without a Widget.
    void SetUp() override {
        extraBuild = [](Scene& s) {
            GameObject& widget = s.CreateObject("Widget");
            widget.transform().MakeRect();
            widget.AddComponent<Image>();
        };
        UtilityScene::SetUp();
    }
    Transform& Widget() { return Object("Widget").transform(); }
    // Dereferences the component without a check, relying on the Image added in SetUp.
    Image& WidgetImage() { return *Object("Widget").GetComponent<Image>(); }
};

TEST_F(UiTweenTest, TargetWithoutTheWidgetLogsOnceAndStartsNothing) {
    constexpr const char* notUi = "Le composant n'est pas un élément d'UI";
    constexpr const char* notImage = "Le composant n'est pas une image";
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // target and callback come in as arguments.
        void (*call)(Transform&, Pellam::Action);
        const char* message;
    };
    const Case cases[] = {
        {"PositionUI",
         [](Transform& t, Pellam::Action a) {
             Pellam::PositionUI(t, Vector2{5, 5}, 0.25f, 0, a);
         },
         notUi},
        {"PositionUI from",
         [](Transform& t, Pellam::Action a) {
             Pellam::PositionUI(t, Vector2{1, 1}, Vector2{5, 5}, 0.25f, 0, a);
         },
         notUi},
        {"PositionAddUI",
         [](Transform& t, Pellam::Action a) {
             Pellam::PositionAddUI(t, Vector3{5, 5, 0}, 0.25f, 0, a);
         },
         notUi},
        {"EulerUI", [](Transform& t, Pellam::Action a) { Pellam::EulerUI(t, 45.0f, 0.25f, 0, a); }, notUi},
        {"EulerAddUI", [](Transform& t, Pellam::Action a) { Pellam::EulerAddUI(t, 45, 0.25f, 0, a); }, notUi},
        {"OpacityImage", [](Transform& t, Pellam::Action a) { Pellam::OpacityImage(t, 0, 0.25f, 0, a); },
         notImage},
        {"ColorImageUI",
         [](Transform& t, Pellam::Action a) { Pellam::ColorImageUI(t, Color::Black(), 0.25f, 0, a); },
         notImage},
        {"FillImageUI", [](Transform& t, Pellam::Action a) { Pellam::FillImageUI(t, 0.25f, 0, a); },
         notImage},
        {"GradientImageUI",
         [](Transform& t, Pellam::Action a) {
             Pellam::GradientImageUI(t, Gradient{{{Color::White(), 0}, {Color::Black(), 1}}, {}}, 0, a);
         },
         notImage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        Transform& t = Target(); // a plain object: no rectangle, no image
        // A position other than zero, so that a tween writing to it despite the error would be
        // noticed.
        t.SetLocalPosition({1, 2, 3});
        bool done = false;
        c.call(t, [&] { done = true; });
        // A 0.25 s tween would complete on frame 2, so four frames are enough to reveal a stray
        // write, a completion or a message repeated per frame.
        Frames(4);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.message});
        EXPECT_EQ(t.localPosition(), (Vector3{1, 2, 3}));
        EXPECT_EQ(t.localRotation(), Quaternion::Identity());
        EXPECT_FALSE(done);
        EXPECT_EQ(engine.sequences().RunningCount(), 0u);
    }
}

// Unlike the tweens in the table above, this one accepts an object without a rectangle and logs no
// error. The turn is the full 12 degrees about z after one frame, and exactly identity again once
// the 0.5 s have run out.
TEST_F(UiTweenTest, ShakingUIChecksNothingAndSwingsAboutTheScreenAxis) {
    Transform& t = Target();
    bool done = false;
    Pellam::ShakingUI(t, 12, 1, 0.5f, 0, [&] { done = true; });
    Frames(1);
    EXPECT_TRUE(Near(t.localRotation(), Quaternion::Euler(0, 0, 12)));
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(t.localRotation(), Quaternion::Identity());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(UiTweenTest, FillWithoutValuesGoesFromZeroToOneWhateverTheFillWas) {
    WidgetImage().fillAmount = 0.75f;
    Pellam::FillImageUI(Widget(), 0.25f);
    EXPECT_EQ(float(WidgetImage().fillAmount), 0.5f) << "first step from 0, not from 0.75";
    Frames(2);
    EXPECT_EQ(float(WidgetImage().fillAmount), 1.0f);

    // Start, end and duration: halfway from 1 down to 0.5 is 0.75.
    Pellam::FillImageUI(Widget(), 1, 0.5f, 0.25f);
    EXPECT_EQ(float(WidgetImage().fillAmount), 0.75f);
}

TEST_F(UiTweenTest, OpacityImageKeepsTheColourAndFadesAlpha) {
    WidgetImage().color = {1, 0.5f, 0, 1};
    Pellam::OpacityImage(Widget(), 0, 0.25f);
    EXPECT_EQ(WidgetImage().color, (Color{1, 0.5f, 0, 0.5f}));
    Frames(2);
    EXPECT_EQ(WidgetImage().color, (Color{1, 0.5f, 0, 0}));

    // The image is at (1, 0.5, 0, 0) by now, so 0.25 in every colour channel can only come from
    // the black passed as start.
    Pellam::ColorImageUI(Widget(), Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, 0.5f);
    EXPECT_EQ(WidgetImage().color, (Color{0.25f, 0.25f, 0.25f, 1})) << "from the given start";
}

TEST_F(UiTweenTest, PositionAddUIMovesByXYOnly) {
    Transform& w = Widget();
    w.SetAnchoredPosition({100, 200});
    const float z = w.localPosition().z;
    // The z of 99 must have no effect; x and y are added to the anchored position, 100 + 10 and
    // 200 + 20.
    Pellam::PositionAddUI(w, Vector3{10, 20, 99}, 0.25f);
    Frames(2);
    EXPECT_EQ(w.anchoredPosition(), (Vector2{110, 220}));
    EXPECT_EQ(w.localPosition().z, z);

    Pellam::PositionUI(w, Vector2{0, 0}, Vector2{40, 80}, 0.5f);
    // 0.125 / 0.5 is a quarter of the way from (0, 0) to (40, 80).
    EXPECT_EQ(w.anchoredPosition(), (Vector2{10, 20}));
}

TEST_F(UiTweenTest, EulerAddUIAddsToTheCurrentTurn) {
    Transform& w = Widget();
    w.SetLocalEulerAngles({0, 0, 30});
    Pellam::EulerAddUI(w, 90, 0.25f);
    Frames(2);
    EXPECT_NEAR(w.localEulerAngles().z, 120, 1e-3);
}

// Three floats go to (startValue, endValue, duration); one value takes a delay only with onComplete.
TEST_F(UiTweenTest, EulerUIOverloadsPickTheCompleteForm) {
    Transform& w = Widget();
    Pellam::EulerUI(w, 40.0f, 80.0f, 0.5f);
    EXPECT_TRUE(Near(w.localRotation(),
                     Quaternion::Lerp(Quaternion::Euler(0, 0, 40), Quaternion::Euler(0, 0, 80), 0.25f)));
    // Lets the first turn finish, so that it no longer writes when the next tween starts.
    Frames(4);
    EXPECT_NEAR(w.localEulerAngles().z, 80, 1e-3);

    bool done = false;
    Pellam::EulerUI(w, 20.0f, 0.25f, 0.25f, [&] { done = true; });
    EXPECT_NEAR(w.localEulerAngles().z, 80, 1e-3) << "delayed";
    // The 0.25 s delay lasts two frames, so the turn is halfway on frame 2, reaches 20 on frame 3
    // and completes on frame 4.
    Frames(4);
    EXPECT_NEAR(w.localEulerAngles().z, 20, 1e-3);
    EXPECT_TRUE(done);
}

TEST_F(UiTweenTest, GradientTakesOneKeyPerFrameAndPutsTheMaterialOnAfterTheLast) {
    const Gradient threeKeys{{{Color{1, 0, 0, 1}, 0}, {Color{0, 1, 0, 1}, 0.9f}, {Color{0, 0, 1, 1}, 1}},
                             {{0.2f, 0}, {0.4f, 1}}};
    Image& image = WidgetImage();
    int doneFrame = -1;
    // Declared outside the loop because the callback reads it by reference. The loop leaves it at
    // 3, which is the number of the step that follows.
    int frame = 0;
    Pellam::GradientImageUI(Widget(), threeKeys, 0, [&] { doneFrame = frame; });
    for (frame = 1; frame <= 2; ++frame) {
        engine.Step(kDt);
        EXPECT_EQ(image.material, nullptr) << "frame " << frame;
    }
    engine.Step(kDt);
    // An assertion that ends the test, since the lines below dereference the material.
    ASSERT_NE(image.material, nullptr);
    EXPECT_EQ(doneFrame, 3);
    const Material& m = *image.material;
    EXPECT_EQ(m.shader(), Shader::Find("Orsen/Sprites/LinearAlphaGradient"));
    EXPECT_EQ(m.GetColorArray("_Colors"),
              (std::vector<Color>{Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}}));
    // The anchors are evenly spaced by key index, 0, 1/2 and 2/2, and do not follow the key time
    // of 0.9. The alpha arrays likewise hold five fixed entries, not the gradient's 0.2 and 0.4.
    EXPECT_EQ(m.GetFloatArray("_ColorAnchors"), (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(m.GetFloatArray("_Alphas"), (std::vector<float>{1, 1, 1, 1, 1}));
    EXPECT_EQ(m.GetFloatArray("_AlphaAnchors"), (std::vector<float>{0, 0.3f, 0.5f, 0.7f, 1}));
    EXPECT_EQ(m.GetInt("_ColorCount"), 3);
    EXPECT_EQ(m.GetInt("_AlphaCount"), 5);

    const auto first = image.material;
    // The empty callback only fills its place so that the mode can be given. Without a mode, as in
    // the first call, the shader with alpha is chosen.
    Pellam::GradientImageUI(Widget(), threeKeys, 0, {}, GradientUI::Linear);
    Frames(3);
    ASSERT_NE(image.material, first) << "each call makes a new material";
    EXPECT_EQ(image.material->shader()->name(), "Orsen/Sprites/LinearGradient");
}

} // namespace
