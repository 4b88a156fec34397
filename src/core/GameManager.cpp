#include "core/GameManager.h"

#include "core/LaunchOptions.h"
#include "core/LevelManager.h"
#include "economy/InfluenceManager.h"
#include "economy/UpgradeManger.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/Prefs.h"
#include "engine/RenderSettings.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "ui/UIManager.h"

#include <algorithm>

using engine::Prefs;

float GameManager::moneyValue = 1;

void GameManager::Init() {
    if (!Prefs::HasKey("firstInit")) {
        Prefs::SetInt("level", 1);
        Prefs::SetInt("firstInit", 1);
    }
    RefreshPanelMenu();
    money = Prefs::GetFloat("money");
    moneyValue = Prefs::GetFloat("moneyValue");
    if (!Prefs::HasKey("moneyValue")) {
        moneyValue = 1;
        Prefs::SetFloat("moneyValue", 1);
    }
    engine::Application::SetTargetFrameRate(60);
    if (cheatsActive) {
        Prefs::SetFloat("money", 1e22f);
        Prefs::SetInt("ruby", 999999999);
        Prefs::SetInt("influence", 999999999);
    }
    int volume = Prefs::GetInt("Vol");
    if (volume == 0) {
        engine::AudioListener::SetVolume(1);
    } else if (volume == 1) {
        engine::AudioListener::SetVolume(0);
    }
    int vibration = Prefs::GetInt("Vib");
    if (vibration == 0) {
        engine::Haptics::SetEnabled(true);
    } else if (vibration == 1) {
        engine::Haptics::SetEnabled(false);
    }
}

void GameManager::Start() {
    ChangeOutFit();
    ChangeLocation();
    if (Prefs::GetInt("tuto") > 0) {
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
        Prefs::SetInt("level", 9);
        Prefs::Save();
        pass(&LevelManager::PassLevel);
    }
}

void GameManager::OnApplicationPause(bool pause) {
    if (!pause && Prefs::GetInt("tutoUI") >= 5) {
        if (UIManager* ui = UIManager::Instance()) {
            ui->OpenDailyReward();
        }
    }
}

void GameManager::IncreaseMoney(float amount) {
    money = Prefs::GetFloat("money");
    if (Prefs::HasKey("pUpgradex2money")) {
        amount *= 2;
    }
    money = money + amount;
    Prefs::SetFloat("money", money);
    if (UIManager* ui = UIManager::Instance()) {
        ui->RefreshMoney();
    }
}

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
    int level = Prefs::GetInt("level");
    for (engine::GameObject* scenery : BG) {
        scenery->SetActive(false);
    }
    int index = LocationForLevel(level);
    Prefs::SetFloat("achievementStateLocation", static_cast<float>(index));
    auto at = static_cast<std::size_t>(index);
    engine::RenderSettings::SetSkybox(Background[at]);
    if (LevelManager* manager = LevelManager::Instance()) {
        manager->Cubemap = Background[at];
    }
    BG[at]->SetActive(true);
}

void GameManager::ChangeOutFit() {
    int b = Prefs::GetInt("billsvalue");
    int a = Prefs::GetInt("nbrbills");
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
    money = Prefs::GetFloat("money");
    moneyValue = 1;
    Prefs::SetFloat("moneyValue", 1);
    ChangeLocation();
    RefreshPanelMenu();
    RefreshInfluence();
}
