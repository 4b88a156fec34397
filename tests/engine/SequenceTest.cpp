/*
 * Runs coroutine sequences and delayed calls on components and counts how far they get per frame.
 * The fixture builds a scene with two hosts and advances it through Frames, which steps the engine
 * by a fixed time. StartCoroutine runs a body up to its first wait at once, and later engine steps
 * resume it. The bodies report through references to locals of the test, so those locals have to
 * outlive the steps that resume them.
 */
#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Adds nothing to Component; it just gives the tests something to start sequences on.
class Host : public Component {};

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        engine.RegisterScene("S", [this](Scene& s) {
            // The scene owns the components, so these are plain pointers that stay valid until the
            // object is destroyed or the scene is replaced.
            host = &s.CreateObject("Host").AddComponent<Host>();
            other = &s.CreateObject("Other").AddComponent<Host>();
            return true;
        });
        engine.LoadScene("S");
        engine.Step(1 / 60.0f);
    }
    void Frames(int n, float dt = 1 / 60.0f) {
        for (int i = 0; i < n; ++i) {
            engine.Step(dt);
        }
    }
    Engine engine;
    Host* host = nullptr;
    Host* other = nullptr;
};

// Has no end of its own, so the counter shows exactly how many times the body has been entered or
// resumed.
Sequence CountFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame();
    }
}

TEST_F(SequenceTest, RunsToFirstWaitInsideStartThenOncePerFrame) {
    int counter = 0;
    host->StartCoroutine(CountFrames(counter));
    EXPECT_EQ(counter, 1);
    Frames(3);
    EXPECT_EQ(counter, 4);
}

TEST_F(SequenceTest, StartedDuringAFrameDoesNotResumeTwiceInIt) {
    struct Starter : Component {
        int counter = 0;
        bool started = false;
        void Update() override {
            if (!started) {
                started = true;
                StartCoroutine(CountFrames(counter));
            }
        }
    };
    Starter& s = engine.activeScene()->FindByName("Host")->AddComponent<Starter>();
    Frames(1); // its first Update starts it: one step inside the call, none in that frame's pass
    EXPECT_EQ(s.counter, 1);
    Frames(1);
    EXPECT_EQ(s.counter, 2);
}

Sequence WaitThenMark(float seconds, bool& done) {
    co_await WaitSeconds(seconds);
    done = true;
}

TEST_F(SequenceTest, WaitSecondsFollowsScaledTime) {
    bool done = false;
    host->StartCoroutine(WaitThenMark(0.5f, done));
    // 29 frames of 1/60 s make about 0.483 s, just short of the half second.
    Frames(29);
    EXPECT_FALSE(done);
    Frames(1);
    EXPECT_TRUE(done) << "thirty frames of 1/60 s are half a second";

    bool frozen = false;
    // At scale zero no scaled time passes, so a hundred frames leave the wait untouched. Back at
    // scale one, six frames of 1/60 s supply the 0.1 s.
    Time::SetTimeScale(0);
    host->StartCoroutine(WaitThenMark(0.1f, frozen));
    Frames(100);
    EXPECT_FALSE(frozen);
    Time::SetTimeScale(1);
    Frames(6);
    EXPECT_TRUE(frozen);
}

TEST_F(SequenceTest, EndsWhenItsObjectIsDisabledOrDestroyed) {
    int a = 0, b = 0;
    host->StartCoroutine(CountFrames(a));
    other->StartCoroutine(CountFrames(b));
    host->gameObject().SetActive(false);
    Destroy(other->gameObject());
    Frames(3);
    // The one step was taken inside StartCoroutine, before the object was disabled or destroyed.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    host->gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(a, 1) << "re-enabling does not bring a sequence back";
    EXPECT_EQ(engine.sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, DisablingOnlyTheComponentKeepsItsSequences) {
    int a = 0;
    host->StartCoroutine(CountFrames(a));
    host->SetEnabled(false);
    Frames(2);
    // One step at the start plus two frames: a disabled component does not end its sequences,
    // unlike an inactive object.
    EXPECT_EQ(a, 3);
}

Sequence Child(int& steps) {
    ++steps;
    co_await NextFrame();
    ++steps;
    co_await NextFrame();
    ++steps;
}

Sequence Parent(int& steps, bool& after) {
    // The child runs to its first wait within the start call and finishes in the second frame. The
    // parent carries on in the frame after that, so its flag is set in the third.
    co_await Child(steps);
    after = true;
}

TEST_F(SequenceTest, WaitsForAnotherSequence) {
    int steps = 0;
    bool after = false;
    host->StartCoroutine(Parent(steps, after));
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_FALSE(after);
    Frames(1);
    EXPECT_EQ(steps, 3);
    Frames(1);
    EXPECT_TRUE(after);
}

Sequence WaitFlag(const bool& flag, bool& done) {
    // Captures the flag by reference, so the check sees the change the test makes after the
    // sequence has started.
    co_await WaitUntil{[&flag] { return flag; }};
    done = true;
}

TEST_F(SequenceTest, WaitUntilChecksEachFrame) {
    bool flag = false, done = false;
    host->StartCoroutine(WaitFlag(flag, done));
    Frames(5);
    EXPECT_FALSE(done);
    flag = true;
    Frames(1);
    EXPECT_TRUE(done);
}

Sequence DisableSelf(Component& c, int& after) {
    c.gameObject().SetActive(false);
    ++after; // the body carries on to its next wait
    co_await NextFrame();
    ++after;
}

TEST_F(SequenceTest, SequenceThatDisablesItsOwnObjectEndsSafely) {
    int after = 0;
    host->StartCoroutine(DisableSelf(*host, after));
    Frames(2);
    EXPECT_EQ(after, 1);
}

TEST_F(SequenceTest, InactiveObjectCannotStartSequences) {
    int a = 0;
    host->gameObject().SetActive(false);
    // The counter stays at 0 because building a Sequence runs none of its body; the refused start
    // hands back an empty handle.
    EXPECT_TRUE(host->StartCoroutine(CountFrames(a)).Empty());
    EXPECT_EQ(a, 0);
}

TEST_F(SequenceTest, DelayedCallsRunAfterTheirTimeAndNeverInsideTheCall) {
    int calls = 0;
    // Even a delay of zero waits for the next frame, so the caller can finish its own work before
    // the function runs.
    host->Invoke("Zero", 0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(host->IsInvoking("Zero"));
    Frames(1);
    EXPECT_EQ(calls, 1);

    host->Invoke("Later", 0.25f, [&] { calls += 10; });
    // Due after six frames, so by the fourteenth it would have added 100 had the cancel failed.
    // The 0.25 s call needs fifteen frames.
    host->Invoke("Cancelled", 0.1f, [&] { calls += 100; });
    host->CancelInvoke("Cancelled");
    Frames(14);
    EXPECT_EQ(calls, 1);
    Frames(1);
    EXPECT_EQ(calls, 11);
    // Further frames add nothing, since a delayed call runs once.
    Frames(10);
    EXPECT_EQ(calls, 11);
}

} // namespace
