// The menu controller's influence converter: from level 10 the home view offers to trade the run
// for influence. Confirming is the full reset: level 1, an empty wallet and the eight money
// upgrades back at zero, while rubies, the ruby upgrades, boosters, shop upgrades, properties,
// achievements, the tutorial and the settings stay.
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/NumberFormat.h"
#include "engine/Prefs.h"
#include "engine/Services.h"
#include "ui/TutoManager.h"
#include "ui/UIManager.h"

#include <array>
#include <climits>
#include <string>

using engine::Prefs;

namespace {

// The money items, in the order the reset clears them.
constexpr std::array<const char*, 8> kMoneyItems = {"nbrbills", "billsvalue",  "critical", "headwear",
                                                    "shoes",    "accessories", "scepter",  "jump"};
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
    const float m = Prefs::GetFloat("variableValueInfluenceIinfluence");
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
    if (Prefs::GetInt("tutoUI") == 8) {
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
    if (Prefs::GetInt("tutoUI") == 9) {
        if (TutoManager* tuto = TutoManager::Instance()) {
            tuto->TutoCheck();
        }
    }
    CloseInfluenceConverter();
    if (engine::GameObject* pointer = ConfirmPointer()) {
        pointer->SetActive(true); // for a later visit
    }
    const int influence = Prefs::GetInt("influence");
    const int gain = WholeInfluence(InfluenceGain());
    Prefs::SetInt("influence", influence <= INT_MAX - gain ? influence + gain : INT_MAX);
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
    Prefs::SetFloat("money", 0);
    Prefs::SetFloat("moneyValue", 1);
    Prefs::SetInt("level", 1);
    Prefs::SetFloat("currMoney", 0);
    Prefs::SetInt("currStep", 1);
    for (const char* item : kMoneyItems) {
        Prefs::SetInt(std::string("levelItem") + item, 0);
        Prefs::SetFloat(std::string("moneyValue") + item, 0);
        Prefs::SetInt(item, 0);
    }
}
