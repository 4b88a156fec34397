#pragma once

#include "core/LaunchOptions.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/ui/Graphic.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <functional>

// A window's shape in pixels (0 x 0: the reference's shape).
struct WindowShape {
    const char* name;
    int w, h;
};

// The real scene "Game" on an in-memory store: keys can be seeded before it starts.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Random::InitState(7);
        LaunchOptions::Current().developerMode = false;
        // A returning player online meets the offline earnings pop-up over whatever a test touches
        // first; the tests here play off the network unless they go online themselves.
        network =
            engine::Network::SetBackend(std::make_shared<Reachable>(engine::Reachability::NotReachable));
    }
    void TearDown() override {
        LaunchOptions::Current().developerMode = false;
        engine::Network::SetBackend(network);
        engine::Screen::SetWindowSize(0, 0);
    }

    // The window's shape until the test ends.
    void UseWindow(const WindowShape& shape) { engine::Screen::SetWindowSize(shape.w, shape.h); }

    // Seeds keys, loads the scene and runs its first frame.
    void Start(const std::function<void()>& seed = {}) {
        if (seed) {
            seed();
        }
        ASSERT_TRUE(scenes::RegisterGameScenes(engine));
        ASSERT_TRUE(engine.LoadScene(scenes::kGameScene));
        ASSERT_TRUE(engine.sceneReady());
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(1 / 60.0f);
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // The middle of an object on the screen, and a finger pressed and lifted there, as a player does.
    engine::Vector2 CentreOf(const char* path) {
        const engine::ScreenRect r = engine::ScreenRectOf(Object(path).transform());
        return (r.min + r.max) * 0.5f;
    }
    void Down(engine::Vector2 at) {
        engine.input().PointerDown(at);
        Frames(1);
    }
    void Up(engine::Vector2 at) {
        engine.input().PointerUp(at);
        Frames(1);
    }
    void Tap(engine::Vector2 at) {
        Down(at);
        Up(at);
    }
    engine::GameObject& Object(const char* path) {
        engine::GameObject* o = engine.activeScene()->FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    engine::Engine engine;

private:
    struct Reachable : engine::NetworkBackend {
        explicit Reachable(engine::Reachability r) : reach(r) {}
        engine::Reachability reachability() override { return reach; }
        engine::Reachability reach;
    };
    std::shared_ptr<engine::NetworkBackend> network;
};
