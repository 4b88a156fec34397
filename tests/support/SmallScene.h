#pragma once

// A running engine with one small scene that a test builds itself: a menu row and the few objects
// it reads, without the rest of the game. The saved keys live in an in-memory store that a test
// seeds before the scene starts and reads afterwards by their saved names.

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/PreferenceStore.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EnglishStrings.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class SmallScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1 / 60.0f;

    void SetUp() override {
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Random::InitState(7);
        // The rows write their texts from the string tables, in English as the game starts.
        ASSERT_TRUE(UseEnglishStrings());
    }

    // Builds the scene with `build` and runs its first frame (every component's Start).
    void Start(const std::function<void(engine::Scene&)>& build) {
        engine.RegisterScene("Small", [build](engine::Scene& s) {
            build(s);
            return true;
        });
        ASSERT_TRUE(engine.LoadScene("Small"));
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Step(kDt);
        }
    }

    engine::PreferenceStore& Store() { return engine.preferences(); }
    static int Int(const char* key) { return engine::Prefs::GetInt(key); }
    static float Float(const char* key) { return engine::Prefs::GetFloat(key); }
    static bool Has(const char* key) { return engine::Prefs::HasKey(key); }

    // A text widget under `parent`.
    static engine::Text& TextUnder(engine::GameObject& parent, const char* name) {
        return parent.AddChild(name).AddComponent<engine::Text>();
    }
    static engine::Image& ImageUnder(engine::GameObject& parent, const char* name) {
        return parent.AddChild(name).AddComponent<engine::Image>();
    }

    // The menu controller with nothing but its header labels, asleep (never started or updated)
    // yet reachable, so that a row that tells it to redraw a balance can be seen doing so.
    struct Header {
        engine::Text* money;
        engine::Text* ruby;
        engine::Text* level;
        engine::Text* influence;
    };
    static Header AddHeader(engine::Scene& s) {
        engine::GameObject& o = s.CreateObject("UIManager");
        auto& ui = o.AddComponent<UIManager>();
        ui.SetEnabled(false);
        ui.moneyText = &TextUnder(o, "Money");
        ui.rubyText = &TextUnder(o, "Ruby");
        ui.levelText = &TextUnder(o, "Level");
        ui.influenceText = &TextUnder(o, "Influence");
        return {ui.moneyText, ui.rubyText, ui.levelText, ui.influenceText};
    }

    // The game manager with what its start reaches: the six locations' scenery and skies, and the
    // stage progression, asleep, which holds the sky shown. Rows put on it what must happen even
    // when their tab is closed first.
    static constexpr std::size_t kLocations = 6;
    static GameManager& AddGameManager(engine::Scene& s) {
        s.CreateObject("LevelManager").AddComponent<LevelManager>().SetEnabled(false);
        auto& game = s.CreateObject("GameManager").AddComponent<GameManager>();
        for (std::size_t i = 0; i < kLocations; ++i) {
            game.Background.push_back(std::make_shared<engine::Material>(nullptr));
            game.BG.push_back(&s.CreateObject("Location" + std::to_string(i)));
        }
        return game;
    }

    engine::Engine engine;
};
