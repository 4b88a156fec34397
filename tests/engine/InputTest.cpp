/*
 * Feeds raw pointer and key events to an engine and reads them back through the static Input calls
 * after each Step. Events wait in the engine's input until a frame takes them, so the tests are
 * sequences of event, Step and check. A last test covers seeded random draws and their bounds.
 */
#include "engine/Engine.h"
#include "engine/Random.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Phases {
    bool began, held, ended;
    bool operator==(const Phases&) const = default;
};

// Reads all three phases together, so a test also notices a phase that should not be set.
Phases Read() {
    return {Input::PointerBegan(), Input::PointerHeld(), Input::PointerEnded()};
}

TEST(InputTest, TouchPhasesAcrossFrames) {
    Engine engine;
    engine.input().PointerDown({10, 20});
    engine.Step(0.016f);
    EXPECT_EQ(Read(), (Phases{true, true, false}));
    EXPECT_EQ(Input::PointerPosition(), (Vector2{10, 20}));
    engine.input().PointerMove({30, 40});
    engine.Step(0.016f);
    EXPECT_EQ(Read(), (Phases{false, true, false}));
    EXPECT_EQ(Input::PointerPosition(), (Vector2{30, 40}));
    engine.input().PointerUp({50, 60});
    engine.Step(0.016f);
    // The frame of the release reports ended but no longer held, and still gives the position of
    // the release.
    EXPECT_EQ(Read(), (Phases{false, false, true}));
    EXPECT_EQ(Input::PointerPosition(), (Vector2{50, 60}));
    engine.Step(0.016f);
    EXPECT_EQ(Read(), (Phases{false, false, false}));
}

// Down, up and down arrive before one Step. They are spread over three frames, since began and
// ended in the same frame would hide the tap; the second press at {3, 3} shows up in the third.
TEST(InputTest, ATapWithinOneFrameStillLastsAFrame) {
    Engine engine;
    engine.input().PointerDown({1, 1});
    engine.input().PointerUp({2, 2});
    engine.input().PointerDown({3, 3});
    engine.Step(0.016f);
    EXPECT_EQ(Read(), (Phases{true, true, false}));
    engine.Step(0.016f);
    EXPECT_EQ(Read(), (Phases{false, false, true}));
    engine.Step(0.016f);
    EXPECT_EQ(Read(), (Phases{true, true, false}));
    EXPECT_EQ(Input::PointerPosition(), (Vector2{3, 3}));
}

TEST(InputTest, KeysAreDownForOneFrame) {
    Engine engine;
    engine.input().KeyDown(Key::Space);
    engine.Step(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKeyDown(Key::Up));
    engine.Step(0.016f);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
}

TEST(InputTest, KeysAreHeldUntilReleasedAndTheMousePositionFollowsHovering) {
    Engine engine;
    engine.input().KeyDown(Key::Space);
    engine.Step(0.016f);
    EXPECT_TRUE(Input::GetKey(Key::Space));
    engine.Step(0.016f);
    EXPECT_TRUE(Input::GetKey(Key::Space)) << "held, though no longer going down";
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    engine.input().KeyUp(Key::Space);
    engine.Step(0.016f);
    EXPECT_FALSE(Input::GetKey(Key::Space));
    // Pressed and let go between two frames: it went down, and is not held.
    engine.input().KeyDown(Key::Up);
    engine.input().KeyUp(Key::Up);
    engine.Step(0.016f);
    EXPECT_TRUE(Input::GetKeyDown(Key::Up));
    EXPECT_FALSE(Input::GetKey(Key::Up));

    // A hovering mouse moves the mouse position only; a touch moves both.
    engine.input().PointerHover({300, 400});
    engine.Step(0.016f);
    EXPECT_EQ(Input::mousePosition(), (Vector2{300, 400}));
    EXPECT_FALSE(Input::PointerHeld());
    // No touch has happened yet, so the pointer position is still its starting value.
    EXPECT_EQ(Input::PointerPosition(), (Vector2{0, 0}));
    engine.input().PointerDown({10, 20});
    engine.input().PointerHover({900, 900}); // a stray hover while held changes nothing
    engine.Step(0.016f);
    EXPECT_EQ(Input::mousePosition(), (Vector2{10, 20}));
}

TEST(RandomTest, SeededDrawsReplayAndStayInBounds) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(Random::Range(-2.0f, 3.0f));
    }
    Random::InitState(42);
    for (int i = 0; i < 100; ++i) {
        // Exact equality is meant: the same seed must give the same floats bit for bit.
        EXPECT_EQ(Random::Range(-2.0f, 3.0f), first[static_cast<std::size_t>(i)]);
    }
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3) << "the upper bound of an integer draw is excluded";
        // Equal bounds are allowed and return that value, for floats here and for integers at the
        // end.
        float f = Random::Range(1.0f, 1.0f);
        ASSERT_EQ(f, 1.0f);
        sawLow |= v == 0;
        sawHigh |= v == 2;
    }
    // Seeing both 0 and 2 in 20000 draws shows that the range is used up to its last allowed
    // value.
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

} // namespace
