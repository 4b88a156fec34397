#include "ui/UIManager.h"

#include "core/GameManager.h"
#include "core/ValueText.h"
#include "engine/Animator.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "utility/ExtMono.h"

#include <string>

using engine::Prefs;

void UIManager::Start() {
    RefreshMoney();
    RefreshRuby();
    RefreshLevel();
}

void UIManager::RefreshMoney() {
    moneyText->text = ValueText::Adapt(Prefs::GetFloat("money"));
}
void UIManager::RefreshRuby() {
    rubyText->text = std::to_string(Prefs::GetInt("ruby"));
}
void UIManager::RefreshLevel() {
    levelText->text = std::to_string(Prefs::GetInt("level"));
}
void UIManager::RefreshInfluence() {
    influenceText->text = std::to_string(Prefs::GetInt("influence"));
}

void UIManager::RefreshMoneyValue() {
    float v = Prefs::GetFloat("moneyValuenbrbills") * Prefs::GetFloat("moneyValuebillsvalue");
    Prefs::SetFloat("moneyValue", v);
    GameManager::moneyValue = v;
}

void UIManager::Phrase() {
    isPhrase = true;
    if (PhraseObject) {
        if (auto* animator = PhraseObject->GetComponent<engine::Animator>()) {
            animator->SetTrigger("Start");
        }
    }
    if (!phrases.empty()) {
        const std::string& phrase =
            phrases[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(phrases.size())))];
        phraseText->text = phrase;
        if (phraseText->gameObject().childCount() > 0) {
            if (auto* second = phraseText->gameObject().child(0).GetComponent<engine::Text>()) {
                second->text = phrase;
            }
        }
    }
    ExtMono::Invoke(
        *this, [this] { isPhrase = false; }, 5);
}

// The reward pop-ups come with the rewards; until then there is no offline earnings pop-up to open.
void UIManager::OpenDailyReward() {}

// The gift pop-up comes with the rewards. Until then "DailyAlert" stays 1, so the gift waits for it.
void UIManager::OpenPremiumDailyReward() {}
