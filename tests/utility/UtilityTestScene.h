#pragma once

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

// A running engine with one loaded scene "Game" holding "Target" and "Parent" > "Child". Frames are
// 1/8 s long, so progress sums stay exact in binary floating point.
class UtilityScene : public ::testing::Test {
protected:
    static constexpr float kDt = 0.125f;

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine.RegisterScene("Game", [this](engine::Scene& s) {
            s.CreateObject("Target");
            engine::GameObject& parent = s.CreateObject("Parent");
            parent.AddChild("Child");
            if (extraBuild) {
                extraBuild(s);
            }
            return true;
        });
        engine.RegisterScene("Other", [](engine::Scene& s) {
            s.CreateObject("Target");
            return true;
        });
        engine.LoadScene("Game");
        engine.Step(kDt); // so that the frame time the tweens read inside the calls is kDt
        engine::Log::Clear();
    }

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) {
            engine.Step(dt);
        }
    }

    engine::GameObject& Object(std::string_view path) {
        engine::GameObject* o = engine.activeScene()->FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    engine::Transform& Target() { return Object("Target").transform(); }

    // Error lines written since the last Log::Clear().
    static std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const engine::LogLine& line : engine::Log::Lines()) {
            if (line.level == engine::LogLevel::Error) {
                out.push_back(line.text);
            }
        }
        return out;
    }

    std::function<void(engine::Scene&)> extraBuild;
    engine::Engine engine;
};

inline ::testing::AssertionResult Near(engine::Vector3 actual, engine::Vector3 expected, float eps = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
        std::fabs(actual.z - expected.z) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are the same rotation).
inline ::testing::AssertionResult Near(engine::Quaternion actual, engine::Quaternion expected,
                                       float eps = 1e-4f) {
    float d = std::fabs(engine::Quaternion::Dot(actual.Normalized(), expected.Normalized()));
    if (1 - d <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") is not ("
           << expected.x << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}
