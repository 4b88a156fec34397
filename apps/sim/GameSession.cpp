#include "GameSession.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/WeakRef.h"
#include "save/SaveVault.h"

#include <algorithm>

namespace sim {

GameSession::GameSession(engine::PreferenceStore& store) {
    sinkId_ = engine::Log::AddSink([this](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) {
            lastError_ = line.text;
        }
    });
    engine_ = std::make_unique<engine::Engine>();
    engine_->SetPreferences(&store);
    autoFlush_ = std::make_unique<engine::AutoFlush>(store);
}

GameSession::~GameSession() {
    // The engine goes first, while the sink can still take errors logged by dying objects. The
    // sink captures this, so it must be removed before the session is gone.
    Close();
    engine::Log::RemoveSink(sinkId_);
}

std::string GameSession::Start(const SceneRegistrar& registerScenes, const std::string& scene,
                               bool firstFrame) {
    lastError_ = "no reason was logged";
    if (!registerScenes || !registerScenes(*engine_)) {
        return "the game's scenes could not be made: " + lastError_;
    }
    if (!engine_->LoadScene(scene) || !engine_->sceneReady()) {
        return "the scene \"" + scene + "\" could not be loaded: " + lastError_;
    }
    if (firstFrame) {
        Frame();
    }
    return {};
}

void GameSession::Frame(float seconds) {
    engine_->Step(seconds);
    autoFlush_->Tick(seconds);
    if (save::SaveVault* vault = save::SaveVault::Current()) {
        vault->AddPlayTime(seconds);
    }
    ++frameCount_;
    if (watcher_) {
        watcher_();
    }
}

void GameSession::Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i) {
        Frame(seconds);
    }
}

void GameSession::Tap(engine::Vector2 at) {
    engine_->input().PointerDown(at);
    Frame();
    engine_->input().PointerUp(at);
    Frame();
}

void GameSession::Touch(const std::vector<FingerStep>& path) {
    engine::InputQueue& input = engine_->input();
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i == 0) {
            input.PointerDown(path[i].at);
        } else if (i + 1 == path.size()) {
            input.PointerUp(path[i].at);
        } else {
            input.PointerMove(path[i].at);
        }
        Frame(path[i].seconds);
    }
}

void GameSession::Swipe(engine::Vector2 from, engine::Vector2 to, int heldFrames) {
    engine::InputQueue& input = engine_->input();
    input.PointerDown(from);
    Frame();
    for (int i = 1; i <= heldFrames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(heldFrames);
        // With 4 held frames the finger is at 1/4, 1/2 and 3/4 of the way, then exactly at the
        // end, free of rounding. With 0 the loop is skipped.
        input.PointerMove(i == heldFrames ? to : from + (to - from) * t);
        Frame();
    }
    input.PointerUp(to);
    Frame();
}

PressOutcome GameSession::Press(engine::GameObject& object, int heldFrames) {
    const PressOutcome outcome = CanPress(object);
    if (outcome != PressOutcome::Pressed) {
        return outcome;
    }
    // A weak reference, because the frames below may destroy the object.
    engine::WeakRef<engine::GameObject> pressed(&object);
    PointerDownOn(object);
    Frames(std::max(heldFrames, 1));
    // Gone meanwhile (a pop-up that closed itself): nothing is left to lift the finger from.
    if (engine::GameObject* still = pressed.Get()) {
        PointerUpOn(*still);
    }
    Frame();
    return outcome;
}

void GameSession::SetPaused(bool paused) {
    engine_->SetApplicationPaused(paused);
}

void GameSession::Close() {
    engine_.reset();
}

} // namespace sim
