/*
 * Pins down the timing and end values of the transform tweens, frame by frame. A tween without
 * delay takes its first step inside the call, reaches its end value one frame before its duration
 * has passed in frames, and calls back on the frame after that. With frames of 1/8 s, a tween of
 * 0.25 s is thus halfway on return, finished after one frame and reported after two. The expected
 * numbers in these tests rest on that schedule.
 */
#include "UtilityTestScene.h"

#include "utility/Pellam.h"

using namespace engine;
using PellamUtilities::Pellam;

namespace {

class TransformTweenTest : public UtilityScene {};

TEST_F(TransformTweenTest, AddFormsAreRelativeToTheValueAtTheCall) {
    struct Case {
        const char* name;
        void (*start)(Transform&);
        Vector3 expected;
    };
    // The start is (5, 5, 0) for position and scale. Adding gives 5 + 100 = 105 on y, while the
    // absolute form in the second case drops the 5; multiplying by 3 gives 15 and leaves the zero
    // axis at zero.
    const Case cases[] = {
        {"LocalPositionAdd",
         [](Transform& t) {
             Pellam::LocalPositionAdd(t, Vector3{0, 100, 0}, 0.25f);
         },
         {5, 105, 0}},
        {"LocalPosition",
         [](Transform& t) {
             Pellam::LocalPosition(t, Vector3{0, 100, 0}, 0.25f);
         },
         {0, 100, 0}},
        {"PositionAdd",
         [](Transform& t) {
             Pellam::PositionAdd(t, Vector3{0, 100, 0}, 0.25f);
         },
         {5, 105, 0}},
        {"ScaleMultiply", [](Transform& t) { Pellam::ScaleMultiply(t, 3, 0.25f); }, {15, 15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Target();
        // Both vectors are reset because the cases share one object, and the relative forms would
        // otherwise build on the previous result.
        t.SetLocalPosition({5, 5, 0});
        t.SetLocalScale({5, 5, 0});
        c.start(t);
        Frames(3);
        Vector3 actual = std::string_view(c.name) == "ScaleMultiply" ? t.localScale() : t.localPosition();
        EXPECT_TRUE(Near(actual, c.expected, 0));
    }
}

TEST_F(TransformTweenTest, ScaleTo0EndsAtOneThousandthAndDeactivatesAfterTheCallback) {
    for (bool disable : {true, false}) {
        SCOPED_TRACE(disable ? "disableObject" : "keep active");
        GameObject& o = Object("Target");
        // The first pass leaves the object inactive, so it is switched on again for the second.
        o.SetActive(true);
        o.transform().SetLocalScale({2, 2, 2});
        bool activeInCallback = false;
        int callbacks = 0;
        Pellam::ScaleTo0(o.transform(), 0.25f, 0, disable, [&] {
            ++callbacks;
            activeInCallback = o.activeSelf();
        });
        Frames(1);
        // The scale stops at 0.001 and not at zero. It is there one frame before the callback,
        // which is why the count is still 0 below.
        EXPECT_TRUE(Near(o.transform().localScale(), Vector3{0.001f, 0.001f, 0.001f}, 1e-6f));
        EXPECT_EQ(callbacks, 0);
        Frames(1);
        EXPECT_EQ(callbacks, 1);
        EXPECT_TRUE(activeInCallback) << "the caller's callback runs first";
        EXPECT_EQ(o.activeSelf(), !disable);
        EXPECT_EQ(o.transform().localScale(), (Vector3{0.001f, 0.001f, 0.001f}));
    }
}

TEST_F(TransformTweenTest, BounceFrom0ActivatesButBounceMultiplyFrom0DoesNot) {
    GameObject& o = Object("Target");
    o.transform().SetLocalScale({2, 2, 2});
    o.SetActive(false);
    Pellam::BounceFrom0(o.transform(), Vector3{4, 4, 4}, 0.5f, 0.5f);
    EXPECT_TRUE(o.activeSelf());
    // 0.125 s of 0.5 s is a quarter of the way from 0 to 4.
    EXPECT_EQ(o.transform().localScale(), (Vector3{1, 1, 1})) << "one step from zero, made inside the call";
    Frames(8);
    EXPECT_EQ(o.transform().localScale(), (Vector3{2, 2, 2})) << "back to the scale it had";

    o.SetActive(false);
    // Twice the scale of 2 is the same peak of 4, hence the same first step of 1; the scale is
    // written although the object stays inactive.
    Pellam::BounceMultiplyFrom0(o.transform(), 2, 0.5f, 0.5f);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(o.transform().localScale(), (Vector3{1, 1, 1}));
}

// One-multiplier form with a delay and a callback; four floats go to the two-multiplier form.
TEST_F(TransformTweenTest, BounceMultiplyFrom0OverloadsPickTheCompleteForm) {
    Transform& t = Target();
    t.SetLocalScale({1, 1, 1});
    // From 0 to 2 in 0.25 s, then on to 3 in another 0.25 s. It shows 1 on return, 2 after one
    // frame and 2.5 after two.
    Pellam::BounceMultiplyFrom0(t, 2, 3, 0.25f, 0.25f);
    Frames(2);
    EXPECT_EQ(t.localScale(), (Vector3{2.5f, 2.5f, 2.5f})) << "halfway from 2 to 3";
    Frames(2);
    EXPECT_EQ(t.localScale(), (Vector3{3, 3, 3}));

    t.SetLocalScale({1, 1, 1});
    bool done = false;
    // Here the last number is a delay, and it is the callback that selects this form: the same
    // four floats alone would be read as two multipliers and two durations.
    Pellam::BounceMultiplyFrom0(t, 2, 0.5f, 0.25f, 0.25f, [&] { done = true; });
    Frames(1);
    EXPECT_EQ(t.localScale(), (Vector3{1, 1, 1})) << "delayed: nothing written yet";
    Frames(1);
    EXPECT_EQ(t.localScale(), (Vector3{0.5f, 0.5f, 0.5f})) << "first step from zero towards 2";
    // From 0.5 the frames show 1, 1.5, 2, then 1.5 and 1 on the way back; the callback needs one
    // frame more.
    Frames(5);
    EXPECT_EQ(t.localScale(), (Vector3{1, 1, 1}));
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done);
}

TEST_F(TransformTweenTest, BounceShowsValue1ForOneFrameAndEndsWhereItStarted) {
    Transform& t = Target();
    t.SetLocalScale({2, 2, 2});
    int done = -1;
    // Declared outside the loop because the callback captures it by reference to note the frame on
    // which it ran.
    int frame = 0;
    // Up to 1.5 x the scale over two frames, back over one.
    Pellam::Bounce(t, Vector3{3, 3, 3}, 0.25f, 0.125f, 0, [&] { done = frame; });
    // The first entry is taken before any frame: halfway from 2 to 3 is 2.5, written inside the
    // call. The way back lasts a single frame, so 3 is seen once.
    std::vector<float> shown{t.localScale().x};
    for (frame = 1; frame <= 4; ++frame) {
        engine.Step(kDt);
        shown.push_back(t.localScale().x);
    }
    EXPECT_EQ(shown, (std::vector<float>{2.5f, 3, 2, 2, 2}));
    EXPECT_EQ(done, 3);
    EXPECT_EQ(t.localScale(), (Vector3{2, 2, 2}));
}

TEST_F(TransformTweenTest, ShakingSwingsOutSideToSideAndBackOnTime) {
    Transform& t = Target();
    const Quaternion rest = Quaternion::Euler(0, 30, 0);
    t.SetLocalRotation(rest);
    const Quaternion swing = Quaternion::Euler(0, 0, 8); // axes (0, 0, 2) x intensity 4
    int done = -1;
    int frame = 0;
    // Four swings over 1 s at 1/16 s a frame: a half swing is two frames, a full swing four.
    engine.Step(0.0625f);
    // The step made inside the call uses the time of the frame just run, so that frame has to be
    // 1/16 s long as well. This first step and frame 1 together make up the opening half swing.
    Pellam::Shaking(t, Vector3{0, 0, 2}, 4.0f, 4, 1, 0, [&] { done = frame; });
    struct Mark {
        int frame;
        Quaternion rotation;
    };
    // Half a swing takes 2 steps, three full ones 12 and the last half 2, 16 in all. One of them
    // is made in the call, so rest is reached at frame 15 and the callback follows at 16.
    const Mark marks[] = {
        {1, rest * swing}, {5, rest * Quaternion::Inverse(swing)},
        {9, rest * swing}, {13, rest * Quaternion::Inverse(swing)},
        {15, rest},
    };
    std::size_t next = 0;
    for (frame = 1; frame <= 17; ++frame) {
        engine.Step(0.0625f);
        // The marks must be in rising frame order, as one index walks through them; the bound is
        // checked first because the loop runs past the last mark.
        if (next < std::size(marks) && marks[next].frame == frame) {
            EXPECT_TRUE(Near(t.localRotation(), marks[next].rotation)) << "frame " << frame;
            ++next;
        }
    }
    EXPECT_EQ(done, 16);
    // Exact equality, with no tolerance: the swings leave no rounding error behind.
    EXPECT_EQ(t.localRotation(), rest);
}

TEST_F(TransformTweenTest, SingleShakeIsTwoHalfSwings) {
    Transform& t = Target();
    int done = -1;
    int frame = 0;
    // One swing over 0.5 s splits into 0.25 s out and 0.25 s back. This form takes an intensity
    // per axis, and 1 x 20 gives 20 degrees about x.
    Pellam::Shaking(t, Vector3{1, 0, 0}, Vector3{20, 0, 0}, 1, 0.5f, 0, [&] { done = frame; });
    for (frame = 1; frame <= 5; ++frame) {
        engine.Step(kDt);
        if (frame == 1) {
            EXPECT_TRUE(Near(t.localRotation(), Quaternion::Euler(20, 0, 0))) << "out after a quarter second";
        }
    }
    EXPECT_EQ(done, 4);
    EXPECT_EQ(t.localRotation(), Quaternion::Identity());
}

TEST_F(TransformTweenTest, ShakeUnderARotatedParentEndsAtItsLocalRotation) {
    Transform& parent = Object("Parent").transform();
    parent.SetLocalEulerAngles({10, 70, -20});
    Transform& child = Object("Parent/Child").transform();
    child.SetLocalEulerAngles({5, 15, 25});
    const Quaternion before = child.localRotation();
    Pellam::Shaking(child, Vector3{1, 1, 1}, 6.0f, 3, 0.75f);
    Frames(2); // at the far side of the first full swing
    EXPECT_FALSE(Near(child.localRotation(), before, 1e-6f)) << "it moves";
    // Together with the two frames above this is 1.5 s, twice the duration, so the shake is over.
    Frames(10);
    EXPECT_EQ(child.localRotation(), before);
}

TEST_F(TransformTweenTest, EulerAddAppliesTheTurnOnTheLeft) {
    Transform& t = Target();
    t.SetEulerAngles({30, 0, 0});
    // Rebuilt from the angles read back, so that the expected product starts from the same angles
    // a caller would see.
    const Quaternion r = Quaternion::Euler(t.eulerAngles());
    const Quaternion turn = Quaternion::Euler(0, 0, 90);
    Pellam::EulerAdd(t, Vector3{0, 0, 90}, 0.25f);
    Frames(2);
    EXPECT_TRUE(Near(t.rotation(), turn * r));
    // Shows that the two orders really differ for these angles, so the check above can tell them
    // apart.
    EXPECT_FALSE(Near(t.rotation(), r * turn));

    Transform& child = Object("Parent/Child").transform();
    // The turned parent makes local and world rotation differ, so a local form that worked on the
    // world rotation would fail.
    Object("Parent").transform().SetLocalEulerAngles({0, 45, 0});
    child.SetLocalEulerAngles({30, 0, 0});
    const Quaternion local = Quaternion::Euler(child.localEulerAngles());
    Pellam::LocalEulerAdd(child, Vector3{0, 0, 90}, 0.25f);
    Frames(2);
    EXPECT_TRUE(Near(child.localRotation(), turn * local));
}

TEST_F(TransformTweenTest, StartValueFormsOverwriteTheStartBeforeTheFirstStep) {
    Transform& t = Target();
    t.SetLocalScale({9, 9, 9});
    Pellam::Scale(t, Vector3{0, 0, 0}, Vector3{4, 4, 4}, 0.5f);
    // A quarter of the way from 0 to 4. Had the tween begun at the current 9, the value would be 9
    // - 5 x 0.25 = 7.75.
    EXPECT_EQ(t.localScale(), (Vector3{1, 1, 1}));
    t.SetLocalEulerAngles({0, 0, 0});
    Pellam::LocalEuler(t, Vector3{0, 0, 40}, Vector3{0, 0, 80}, 0.5f);
    // The expected value blends the two rotations as quaternions instead of the angles 40 and 80
    // themselves.
    EXPECT_TRUE(Near(t.localRotation(),
                     Quaternion::Lerp(Quaternion::Euler(0, 0, 40), Quaternion::Euler(0, 0, 80), 0.25f)));
    Frames(4);
    EXPECT_TRUE(Near(t.localEulerAngles(), Vector3{0, 0, 80}));
}

} // namespace
