#include "core/GameManager.h"

#include "core/GameLog.h"
#include "core/LaunchOptions.h"
#include "core/LevelManager.h"
#include "core/PlayStatistics.h"
#include "economy/InfluenceManager.h"
#include "economy/UpgradeManger.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Prefs.h"
#include "engine/RenderSettings.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "save/SavedKeys.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Prefs;

float GameManager::moneyValue = 1;

void GameManager::Init() {
    if (!Prefs::HasKey(keys::FirstInit)) {
        Prefs::SetInt(keys::Level, 1);
        Prefs::SetInt(keys::FirstInit, 1);
    }
    RefreshPanelMenu();
    money = Prefs::GetFloat(keys::Money);
    moneyValue = Prefs::GetFloat(keys::MoneyValue);
    if (!Prefs::HasKey(keys::MoneyValue)) {
        moneyValue = 1;
        Prefs::SetFloat(keys::MoneyValue, 1);
    }
    engine::Application::SetTargetFrameRate(60);
    if (cheatsActive) {
        Prefs::SetFloat(keys::Money, 1e22f);
        Prefs::SetInt(keys::Ruby, 999999999);
        Prefs::SetInt(keys::Influence, 999999999);
    }
    int volume = Prefs::GetInt(keys::Vol);
    if (volume == 0) {
        engine::AudioListener::SetVolume(1);
    } else if (volume == 1) {
        engine::AudioListener::SetVolume(0);
    }
    int vibration = Prefs::GetInt(keys::Vib);
    if (vibration == 0) {
        engine::Haptics::SetEnabled(true);
    } else if (vibration == 1) {
        engine::Haptics::SetEnabled(false);
    }
}

void GameManager::Start() {
    ChangeOutFit();
    ChangeLocation();
    if (Prefs::GetInt(keys::Tuto) > 0) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->OpenDailyReward();
        }
    }
}

void GameManager::Update() {
    // The developer keys let a tester skip ahead; players never get them.
    if (LaunchOptions::Current().developerMode) {
        ReadDeveloperKeys();
    }
}

void GameManager::ReadDeveloperKeys() {
    using engine::Input;
    using engine::Key;
    // The managers are asked for only when a key is down, as the keys are rare.
    auto pass = [](void (LevelManager::*move)()) {
        LevelManager* level = LevelManager::Instance();
        UIManager* ui = UIManager::Instance();
        if (level && ui) {
            (level->*move)();
            ui->RefreshLevel();
        }
    };
    if (Input::GetKeyDown(Key::Space)) {
        pass(&LevelManager::PassStep);
    }
    if (Input::GetKeyDown(Key::Right)) {
        pass(&LevelManager::PassLevel);
    }
    if (Input::GetKeyDown(Key::Up)) {
        Prefs::SetInt(keys::Level, 9);
        Prefs::Save();
        pass(&LevelManager::PassLevel);
    }
}

void GameManager::OnApplicationPause(bool pause) {
    if (pause || Prefs::GetInt(keys::TutoUI) < 5) {
        return;
    }
    // The pop-up pays an hour's worth on a return (the network clock is not read again), so only a
    // player who was away that long gets it; a glance at another app or tab pays nothing.
    const double away = engine::Application::backgroundSeconds();
    if (away < backgroundAwaySeconds) {
        engine::Log::Info(gamelog::Play, "Back after " + std::to_string(std::lround(away)) +
                                             " s in the background: no offline earnings before " +
                                             std::to_string(std::lround(backgroundAwaySeconds)) + " s");
        return;
    }
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenDailyReward();
    }
}

void GameManager::IncreaseMoney(float amount) {
    money = Prefs::GetFloat(keys::Money);
    if (Prefs::HasKey(keys::ShopUpgradeX2Money)) {
        amount *= 2;
    }
    money = money + amount;
    Prefs::SetFloat(keys::Money, money);
    PlayStatistics::CountMoneyEarned(amount);
    if (UIManager* ui = UIManager::Instance()) {
        ui->RefreshMoney();
    }
}

// The steps between locations fall at levels 3, 6, 8, 11 and 13, the same levels
// IsNewLocationLevel announces in LevelManager; change both together.
int GameManager::LocationForLevel(int level) {
    if (level <= 2) {
        return 0;
    }
    if (level <= 5) {
        return 1;
    }
    if (level <= 7) {
        return 2;
    }
    if (level <= 10) {
        return 3;
    }
    if (level <= 12) {
        return 4;
    }
    return 5;
}

void GameManager::ChangeLocation() {
    int level = Prefs::GetInt(keys::Level);
    for (engine::GameObject* scenery : BG) {
        scenery->SetActive(false);
    }
    int index = LocationForLevel(level);
    Prefs::SetFloat(keys::AchievementStateLocation, static_cast<float>(index));
    auto at = static_cast<std::size_t>(index);
    engine::RenderSettings::SetSkybox(Background[at]);
    if (LevelManager* manager = LevelManager::Instance()) {
        manager->Cubemap = Background[at];
    }
    BG[at]->SetActive(true);
}

void GameManager::ChangeOutFit() {
    int b = Prefs::GetInt(keys::ClassLevel(keys::item::BillsValue));
    int a = Prefs::GetInt(keys::ClassLevel(keys::item::NbrBills));
    if (b >= 1 && !outfits.empty()) {
        auto index =
            static_cast<std::size_t>(std::min<std::size_t>(static_cast<std::size_t>(b), outfits.size()) - 1);
        Outfit->GetComponent<engine::MeshRenderer>()->SetSharedMaterial(outfits[index]);
    }
    if (a >= 1) {
        int k = a - 1;
        Mask->SetMainTexture(symbols[static_cast<std::size_t>(k % 3)]);
        if (k % 3 == 0) {
            auto colour = static_cast<std::size_t>(k / 3);
            // Class levels past the colour list keep the last colour rather than reading past it.
            Mask->SetColor(maskColor[std::min(colour, maskColor.size() - 1)]);
        }
    }
}

void GameManager::RefreshPanelMenu() {
    if (!PanelMenu) {
        return;
    }
    for (std::size_t i = 1; i < PanelMenu->childCount(); ++i) {
        if (auto* row = PanelMenu->child(i).GetComponent<UpgradeManger>()) {
            row->Start();
        }
    }
}

void GameManager::RefreshInfluence() {
    if (!PanelInflueunce) {
        return;
    }
    for (std::size_t i = 0; i < PanelInflueunce->childCount(); ++i) {
        if (auto* property = PanelInflueunce->child(i).GetComponent<InfluenceManager>()) {
            property->Refresh(false);
        }
    }
}

void GameManager::CheckAfterReset() {
    money = Prefs::GetFloat(keys::Money);
    moneyValue = 1;
    Prefs::SetFloat(keys::MoneyValue, 1);
    ChangeLocation();
    RefreshPanelMenu();
    RefreshInfluence();
}
