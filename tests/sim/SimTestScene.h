// A tiny "Game" scene for the runner's tests: a component that records what Input reports each
// frame, a text that counts frames, buttons, an inactive panel and a few keys written on start.
#pragma once

#include "ScenarioPlayer.h"

#include "core/GameLog.h"
#include "core/LaunchOptions.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace simtest {

// Gives the runner's tests a scene whose behaviour can be read back from outside, partly through a
// Recording the caller owns and partly through keys in Prefs. Registrar captures the caller's
// pointer, BuildScene hands it to InputRecorder, and that component appends to it on every update
// and pause. The Add button and PressCounter leave their traces in Prefs instead. The Recording
// has to outlive any engine that still runs the scene, since just its address is passed along.
struct FrameRecord {
    std::int64_t frame;
    bool began, held, ended;
    engine::Vector2 position;
    bool space, right, up;
    float deltaTime;
};

struct Recording {
    std::vector<FrameRecord> frames;
    // (paused, frame count) for each OnApplicationPause.
    std::vector<std::pair<bool, std::int64_t>> pauses;
    // The time in the background each return reports.
    std::vector<double> awaySeconds;
};

class InputRecorder : public engine::Component {
public:
    explicit InputRecorder(Recording* recording) : recording_(recording) {}
    void Update() override {
        using engine::Input;
        using engine::Key;
        recording_->frames.push_back({engine::Time::frameCount(), Input::PointerBegan(), Input::PointerHeld(),
                                      Input::PointerEnded(), Input::PointerPosition(),
                                      Input::GetKeyDown(Key::Space), Input::GetKeyDown(Key::Right),
                                      Input::GetKeyDown(Key::Up), engine::Time::deltaTime()});
        if (Input::GetKeyDown(Key::Right)) {
            throw std::runtime_error("the recorder has no right key");
        }
        if (Input::GetKeyDown(Key::Up)) {
            engine::Prefs::SetInt("saved", 1);
            engine::Prefs::Save();
        }
        if (text_) {
            text_->text = "frame " + std::to_string(engine::Time::frameCount());
        }
    }
    void Start() override {
        text_ = GetComponent<engine::Text>();
        engine::Prefs::SetInt("developer", LaunchOptions::Current().developerMode ? 1 : 0);
        engine::Prefs::SetInt("roll", engine::Random::Range(0, 1000000));
        engine::Prefs::SetFloat("ratio", 2.5f);
        engine::Log::Info(gamelog::Play, "recorder started");
    }
    void OnApplicationPause(bool paused) override {
        recording_->pauses.emplace_back(paused, engine::Time::frameCount());
        if (!paused) {
            recording_->awaySeconds.push_back(engine::Application::backgroundSeconds());
        }
    }

private:
    Recording* recording_;
    engine::Text* text_ = nullptr;
};

// Counts the presses it hears in keys: "<name>.down", "<name>.up", "<name>.click", and the frame
// of the last one in "<name>.frame".
class PressCounter : public engine::Component, public engine::PointerHandler {
public:
    void OnPointerDown(const engine::PointerEvent&) override { Count("down"); }
    void OnPointerUp(const engine::PointerEvent&) override { Count("up"); }
    void OnPointerClick(const engine::PointerEvent&) override { Count("click"); }

private:
    // Keys come from the object's name, so objects sharing a name would share counters. The
    // ".frame" key is common to all three events: each one overwrites it.
    void Count(const char* what) {
        const std::string key = gameObject().name() + "." + what;
        engine::Prefs::SetInt(key, engine::Prefs::GetInt(key) + 1);
        engine::Prefs::SetInt(gameObject().name() + ".frame", static_cast<int>(engine::Time::frameCount()));
    }
};

inline bool BuildScene(engine::Scene& scene, Recording* recording) {
    engine::GameObject& recorder = scene.CreateObject("Recorder");
    recorder.AddComponent<engine::Text>();
    recorder.AddComponent<InputRecorder>(recording);

    engine::GameObject& canvas = scene.CreateObject("Canvas");
    engine::GameObject& add = canvas.AddChild("Add");
    add.AddComponent<engine::Button>().onClick.AddListener([] {
        engine::Prefs::SetInt("clicks", engine::Prefs::GetInt("clicks") + 1);
        engine::Log::Info(gamelog::Ui, "clicked Add");
    });
    engine::GameObject& locked = canvas.AddChild("Locked");
    locked.AddComponent<engine::Button>().interactable = false;
    canvas.AddChild("Plain");
    engine::GameObject& panel = canvas.AddChild("Panel");
    engine::GameObject& label = panel.AddChild("Label");
    label.AddComponent<engine::Text>().text = "hidden words";
    panel.SetActive(false);
    // A widget that listens to the pointer without being a button, a bar half filled, and two rows
    // with the same names inside.
    canvas.AddChild("Pad").AddComponent<PressCounter>();
    auto& bar = canvas.AddChild("Bar").AddComponent<engine::Image>();
    bar.type = engine::Image::Type::Filled;
    bar.fillAmount = 0.5f;
    for (const char* row : {"Row1", "Row2"}) {
        engine::GameObject& buy = canvas.AddChild(row).AddChild("Buy");
        buy.AddComponent<engine::Button>().interactable = std::string(row) == "Row1";
        buy.AddChild("Price").AddComponent<engine::Text>().text = std::string(row) + " price";
    }
    return true;
}

// Registers the test scene as "Game".
inline sim::SceneRegistrar Registrar(Recording* recording) {
    // Both lambdas copy the pointer, so they stay usable after Registrar returns.
    return [recording](engine::Engine& engine) {
        engine.RegisterScene("Game",
                             [recording](engine::Scene& scene) { return BuildScene(scene, recording); });
        return true;
    };
}

} // namespace simtest
