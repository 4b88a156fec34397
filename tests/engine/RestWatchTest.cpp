// When the screen is at rest: five quiet seconds after the last touch, key or return from the
// background, and never in a frame marked busy; at rest one frame in four is drawn.
#include "engine/RestWatch.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

constexpr float kFrame = 1 / 60.0f;

void Seconds(Engine& engine, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
        engine.Step(kFrame);
    }
}

// The frames drawn of the next `count`, as "x" (drawn) and "." (left out).
std::string Drawn(Engine& engine, int count) {
    std::string shown;
    for (int i = 0; i < count; ++i) {
        engine.Step(kFrame);
        shown += RestWatch::DrawThisFrame(engine) ? "x" : ".";
    }
    return shown;
}

TEST(RestWatchTest, FiveQuietSecondsAfterStartOrAnyInputComeToRest) {
    Engine engine;
    Seconds(engine, 4.9f);
    EXPECT_FALSE(RestWatch::AtRest(engine)) << "the first seconds are drawn in full";
    Seconds(engine, 0.2f);
    EXPECT_TRUE(RestWatch::AtRest(engine));

    struct Case {
        const char* what;
        void (*act)(Engine&);
    };
    const Case cases[] = {
        {"a touch",
         [](Engine& e) {
             e.input().PointerDown({5, 5});
         }},
        {"a key", [](Engine& e) { e.input().KeyDown(Key::Space); }},
        {"a mouse moving over the window",
         [](Engine& e) {
             e.input().PointerHover({8, 8});
         }},
        {"a return from the background",
         [](Engine& e) {
             e.SetApplicationPaused(true);
             e.SetApplicationPaused(false);
         }},
    };
    for (const Case& c : cases) {
        c.act(engine);
        engine.Step(kFrame);
        EXPECT_FALSE(RestWatch::AtRest(engine)) << c.what;
        Seconds(engine, 4.9f);
        // A finger held down or a key held is still the player there; let go, the quiet begins.
        engine.input().PointerUp({5, 5});
        engine.input().KeyUp(Key::Space);
        engine.Step(kFrame);
        Seconds(engine, 4.9f);
        EXPECT_FALSE(RestWatch::AtRest(engine)) << c.what << ": held, then five seconds less a little";
        Seconds(engine, 0.2f);
        EXPECT_TRUE(RestWatch::AtRest(engine)) << c.what;
    }
}

TEST(RestWatchTest, AFingerOrAKeyHeldStillIsNoRest) {
    Engine engine;
    engine.input().PointerDown({5, 5});
    Seconds(engine, 6);
    EXPECT_FALSE(RestWatch::AtRest(engine)) << "a finger held still";
    engine.input().PointerUp({5, 5});
    engine.input().KeyDown(Key::Right);
    Seconds(engine, 6);
    EXPECT_FALSE(RestWatch::AtRest(engine)) << "a key held";
}

TEST(RestWatchTest, AFrameMarkedBusyIsDrawnAndAtRestOneInFourIs) {
    Engine engine;
    Seconds(engine, 6);
    EXPECT_EQ(Drawn(engine, 9), "x...x...x");
    engine.Step(kFrame);
    RestWatch::MarkBusy();
    EXPECT_FALSE(RestWatch::AtRest(engine));
    EXPECT_TRUE(RestWatch::DrawThisFrame(engine));
    // The busy mark lasts its frame only; the rest begins again with a drawn frame.
    EXPECT_EQ(Drawn(engine, 5), "x...x");
}

} // namespace
