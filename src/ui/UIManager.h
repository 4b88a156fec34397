#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "utility/MonoSingleton.h"

#include <string>
#include <vector>

// The game scene's menu controller: the header labels, the titles the stage triggers, and the
// phrase bubble of hot streaks. The sliding menu and its pop-ups come with the menus.
class UIManager : public MonoSingleton<UIManager> {
public:
    static constexpr const char* kTypeName = "UIManager";

    engine::Text* moneyText = nullptr;
    engine::Text* rubyText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* influenceText = nullptr;
    engine::Text* phraseText = nullptr;
    engine::GameObject* TransNoir = nullptr;
    engine::GameObject* BattleText = nullptr;
    engine::GameObject* NewLevel = nullptr;
    bool menuOpen = false;
    std::vector<std::string> phrases;
    engine::GameObject* PhraseObject = nullptr;
    bool isPhrase = false;

    void Start() override;

    void RefreshMoney();
    void RefreshRuby();
    void RefreshLevel();
    void RefreshInfluence();
    void RefreshMoneyValue();
    void Phrase();
    // The offline earnings pop-up.
    void OpenDailyReward();
    // The daily gift pop-up, which the network clock opens when a new month began.
    void OpenPremiumDailyReward();

protected:
    void Init() override {}
};
