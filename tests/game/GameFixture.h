#pragma once

#include "core/LaunchOptions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <functional>

// The real scene "Game" on an in-memory store: keys can be seeded before it starts.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Random::InitState(7);
        LaunchOptions::Current().developerMode = false;
    }
    void TearDown() override { LaunchOptions::Current().developerMode = false; }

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
    engine::GameObject& Object(const char* path) {
        engine::GameObject* o = engine.activeScene()->FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }

    engine::Engine engine;
};
