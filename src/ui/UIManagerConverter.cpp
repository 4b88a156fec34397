// The menu controller's influence converter: from level 10 the home view offers to trade the run
// for influence. Confirming is the full reset: level 1, an empty wallet and the eight money
// upgrades back at zero, while rubies, the ruby upgrades, boosters, shop upgrades, properties,
// achievements, the tutorial and the settings stay.
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/NumberFormat.h"
#include "core/PlayStatistics.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "save/SaveVault.h"
#include "save/SavedKeys.h"
#include "ui/TutoManager.h"
#include "ui/UIManager.h"

#include <array>
#include <climits>
#include <string>

using engine::Prefs;

namespace {

constexpr float kBaseInfluence = 2;

// The whole influence a reset adds, kept inside the integers whatever a save holds.
int WholeInfluence(float gain) {
    if (!(gain > 0)) {
        return 0;
    }
    return gain >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(gain);
}

} // namespace

float UIManager::InfluenceGain() {
    const float m = Prefs::GetFloat(keys::InfluenceMultiplierIinfluence);
    return kBaseInfluence * (m > 0 ? m : 1);
}

engine::Text* UIManager::ConverterAmount() const {
    engine::GameObject* amount =
        InfluenceConverter ? InfluenceConverter->descendantAt({1, 1, 2, 0}) : nullptr;
    return amount ? amount->GetComponent<engine::Text>() : nullptr;
}

engine::GameObject* UIManager::ConfirmPointer() const {
    return InfluenceConverter ? InfluenceConverter->descendantAt({1, 2, 0}) : nullptr;
}

void UIManager::OpenInfluenceConverter() {
    engine::Haptics::Pulse(engine::HapticKind::Heavy);
    if (InfluenceConverter) {
        InfluenceConverter->SetActive(true);
    }
    if (engine::Text* amount = ConverterAmount()) {
        amount->text = ShortestFloat(InfluenceGain());
    }
    if (Prefs::GetInt(keys::TutoUI) == 8) {
        if (TutoManager* tuto = TutoManager::Instance()) {
            tuto->TutoCheck();
        }
        if (engine::GameObject* pointer = ConfirmPointer()) {
            pointer->SetActive(false);
        }
    }
}

void UIManager::CloseInfluenceConverter() {
    if (InfluenceConverter) {
        InfluenceConverter->SetActive(false);
    }
}

void UIManager::ResetGameCompletely() {
    // The run about to be given up is kept, before anything of the restart is written.
    if (save::SaveVault* vault = save::SaveVault::Current()) {
        vault->MakeRestorePoint(save::kReasonRestart);
    }
    if (Prefs::GetInt(keys::TutoUI) == 9) {
        if (TutoManager* tuto = TutoManager::Instance()) {
            tuto->TutoCheck();
        }
    }
    CloseInfluenceConverter();
    if (engine::GameObject* pointer = ConfirmPointer()) {
        pointer->SetActive(true); // for a later visit
    }
    const int influence = Prefs::GetInt(keys::Influence);
    const int gain = WholeInfluence(InfluenceGain());
    const int converted = influence <= INT_MAX - gain ? influence + gain : INT_MAX;
    Prefs::SetInt(keys::Influence, converted);
    PlayStatistics::CountRestart(converted - influence);
    RefreshInfluence();
    WriteNewRunKeys();
    Prefs::Save();

    if (GameManager* game = GameManager::Instance()) {
        game->CheckAfterReset();
    }
    if (LevelManager* level = LevelManager::Instance()) {
        level->AbandonRun();
        level->Start();
        level->RefreshLevel();
        level->RefreshUI();
        level->RefreshStep();
    }
    RefreshLevel();
    RefreshMoney();
    RefreshMoneyValue();
    // The home view stays open on the new run: its converter button waits for level 10 again.
    if (isHome) {
        ShowConverter();
    }
}

void UIManager::WriteNewRunKeys() {
    Prefs::SetFloat(keys::Money, 0);
    Prefs::SetFloat(keys::MoneyValue, 1);
    Prefs::SetInt(keys::Level, 1);
    Prefs::SetFloat(keys::CurrMoney, 0);
    Prefs::SetInt(keys::CurrStep, 1);
    for (std::string_view item : keys::kMoneyItems) {
        Prefs::SetInt(keys::LevelItem(item), 0);
        Prefs::SetFloat(keys::ItemValue(item), 0);
        Prefs::SetInt(keys::ClassLevel(item), 0);
    }
}
