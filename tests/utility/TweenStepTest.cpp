/*
 * Checks on which frames tweens write their values and complete, with frames of 1/8 s. A tween
 * without delay takes its first step inside the call, recorded as frame 0, and later steps run
 * inside engine.Step. Some tests record callbacks as events and compare the whole sequence, others
 * read the target's position between steps. Callbacks read the fixture's frame counter at the
 * moment they run, so it has to advance before the step it numbers.
 */
#include "UtilityTestScene.h"

#include "utility/Pellam.h"

#include <ostream>

using namespace engine;
using PellamUtilities::Pellam;

namespace {

// What a tween did, and on which frame after the call (0 = inside the call).
struct Event {
    int frame;
    float value; // the value written or passed to the callback
    bool done;   // onComplete ran
    bool operator==(const Event&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Event& e) {
    return e.done ? os << "{frame " << e.frame << ": done}"
                  : os << "{frame " << e.frame << ": " << e.value << "}";
}
Event At(int frame, float value) {
    return {frame, value, false};
}
// The value is fixed at 0 because the defaulted comparison covers it for completion events too.
Event Done(int frame) {
    return {frame, 0, true};
}

class TweenStepTest : public UtilityScene {
protected:
    // Steps `frames` frames, numbering them 1, 2, ...
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the step, so a callback running inside Step records its own frame and
            // not the previous one.
            ++frame;
            engine.Step(kDt);
        }
    }
    int frame = 0;
    std::vector<Event> events;
};

TEST_F(TweenStepTest, InterpCallsInsideTheCallThenEachFrameAndCompletesOneFrameLater) {
    struct Case {
        const char* name;
        float duration;
        float delay;
        std::vector<Event> expected;
    };
    const Case cases[] = {
        {"half a second", 0.5f, 0, {At(0, 0.25f), At(1, 0.5f), At(2, 0.75f), At(3, 1), Done(4)}},
        {"negative delay is none", 0.5f, -1, {At(0, 0.25f), At(1, 0.5f), At(2, 0.75f), At(3, 1), Done(4)}},
        {"zero duration ends on the first step", 0, 0, {At(0, 1), Done(1)}},
        {"delay 0.5: first call on the frame the wait ends", 0.25f, 0.5f, {At(4, 0.5f), At(5, 1), Done(6)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        frame = 0;
        Pellam::Interp([&](float v) { events.push_back(At(frame, v)); }, 0, 1, c.duration, c.delay,
                       [&] { events.push_back(Done(frame)); });
        // The longest case ends on frame 6; the spare frames let a surplus callback show up as an
        // extra event.
        Run(10);
        EXPECT_EQ(events, c.expected);
    }
}

// Over 1 s, progress goes 0.125, 0.625, then 1.125 limited to 1, which gives 11.25, 16.25 and 20.
// The step inside the call uses the frame time left by SetUp.
TEST_F(TweenStepTest, InterpFollowsTheFrameTimeOfEachFrame) {
    Pellam::Interp([&](float v) { events.push_back(At(frame, v)); }, 10, 20, 1, 0,
                   [&] { events.push_back(Done(frame)); });
    ++frame;
    engine.Step(0.5f); // a slow frame makes a large step
    ++frame;
    engine.Step(0.5f); // capped at the end value
    Run(2);
    EXPECT_EQ(events, (std::vector<Event>{At(0, 11.25f), At(1, 16.25f), At(2, 20), Done(3)}));
}

TEST_F(TweenStepTest, TransformTweenHonoursTheDelayTheSameWay) {
    struct Case {
        const char* name;
        float delay;
        int firstWriteFrame;
    };
    const Case cases[] = {{"no delay", 0, 0}, {"negative delay", -0.5f, 0}, {"delay 0.5", 0.5f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Target();
        t.SetLocalPosition({0, 0, 0});
        frame = 0;
        bool done = false;
        Pellam::LocalPosition(t, Vector3{1, 0, 0}, 0.25f, c.delay, [&] { done = true; });
        // 0 means written inside the call, -1 not written yet. Testing x against 0 works because
        // the position was just reset and the first step writes 0.5.
        int firstWrite = t.localPosition().x != 0 ? 0 : -1;
        while (firstWrite < 0 && frame < 10) {
            Run(1);
            if (t.localPosition().x != 0) {
                firstWrite = frame;
            }
        }
        EXPECT_EQ(firstWrite, c.firstWriteFrame);
        EXPECT_EQ(t.localPosition().x, 0.5f) << "the first step is one frame of progress";
        Run(1);
        EXPECT_EQ(t.localPosition().x, 1);
        EXPECT_FALSE(done);
        Run(1);
        EXPECT_TRUE(done);
    }
}

TEST_F(TweenStepTest, TimeScaleZeroHoldsTheStartValueUntilRaised) {
    Time::SetTimeScale(0);
    // The tween reads the frame time inside the call, so a frame has to pass at scale 0 first;
    // otherwise the first step would already advance by 0.125.
    Frames(1); // this frame's scaled time is 0
    Transform& t = Target();
    bool done = false;
    Pellam::LocalPosition(t, Vector3{3, 0, 0}, Vector3{8, 0, 0}, 1, 0, [&] { done = true; });
    EXPECT_EQ(t.localPosition(), (Vector3{3, 0, 0})) << "the first step writes the start value";
    Frames(20);
    EXPECT_EQ(t.localPosition(), (Vector3{3, 0, 0}));
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(t.localPosition(), (Vector3{3.625f, 0, 0}));
    // Progress stands at 1/8 here: seven frames reach the end value and the eighth runs the
    // callback.
    Frames(8);
    EXPECT_TRUE(done);

    Time::SetTimeScale(0);
    int calls = 0;
    Pellam::Interp([&](float) { ++calls; }, 0, 1, 1, 0.25f);
    Frames(20);
    EXPECT_EQ(calls, 0) << "the delay never ends at time scale 0";
    Time::SetTimeScale(1);
}

TEST_F(TweenStepTest, TwoTweensOnOneObjectBothRunToTheirEnds) {
    Transform& t = Target();
    int shortDone = -1, longDone = -1;
    Pellam::LocalPosition(t, Vector3{8, 0, 0}, 0.5f, 0, [&] { shortDone = frame; });
    Pellam::LocalPosition(t, Vector3{0, 8, 0}, 1, 0, [&] { longDone = frame; });
    // The first tween moves x to 8 * 0.25 = 2. The second starts from (2, 0, 0) and goes 1/8 of
    // the way to (0, 8, 0), giving (1.75, 1, 0).
    EXPECT_EQ(t.localPosition(), (Vector3{1.75f, 1, 0}))
        << "the later one read its start after the first one's step, and wrote last";
    Run(10);
    EXPECT_EQ(shortDone, 4);
    EXPECT_EQ(longDone, 8);
    EXPECT_EQ(t.localPosition(), (Vector3{0, 8, 0}));
}

TEST_F(TweenStepTest, DestroyedTargetEndsTheTweenWithoutCompletion) {
    bool done = false;
    Pellam::LocalPosition(Target(), Vector3{8, 0, 0}, 1, 0, [&] { done = true; });
    Pellam::Shaking(Target(), Vector3{0, 0, 1}, 10.0f, 3, 1);
    Pellam::Bounce(Target(), Vector3{2, 2, 2}, 0.5f, 0.5f);
    Frames(2);
    engine.Destroy(Object("Target"));
    // With the 2 frames before, this passes frame 8, where the 1 s position tween would have
    // completed on a living target.
    Frames(12);
    EXPECT_FALSE(done);
    EXPECT_EQ(engine.sequences().RunningCount(), 0u);
}

} // namespace
