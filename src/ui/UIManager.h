#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "utility/MonoSingleton.h"

#include <array>
#include <string>
#include <vector>

// The game scene's menu controller: the header labels (money, rubies, level, influence), the
// sliding bottom menu with its four tabs (clothes upgrades, shop, achievements, home), the camera
// moves that go with opening and closing it, the home view with the influence converter button,
// the titles the stage triggers and the phrase bubble of hot streaks. Other managers call it to
// redraw a label after they change a saved value.
//
// It also carries the reward pop-ups that pay the player for coming back (UIManagerPopups.cpp)
// and the influence converter with the full reset it confirms (UIManagerConverter.cpp).
class UIManager : public MonoSingleton<UIManager> {
public:
    static constexpr const char* kTypeName = "UIManager";

    // Rest heights of the menu panel (its anchored y) for each tab, and when closed.
    static constexpr int kUpgradeHeight = 650;
    static constexpr int kShopHeight = 850;
    static constexpr int kAchievementsHeight = 850;
    static constexpr int kHomeHeight = 550;
    static constexpr float kClosedHeight = -256;
    // The converter is offered from this level on.
    static constexpr int kConverterLevel = 10;

    engine::Text* moneyText = nullptr;
    engine::Text* rubyText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* influenceText = nullptr;
    // Its child 0 holds a second text that always gets the same phrase.
    engine::Text* phraseText = nullptr;
    engine::GameObject* Menu = nullptr;
    engine::Color SelectColor{};
    engine::Color UnSelectColor{};
    engine::GameObject* CurrentButton = nullptr;
    engine::GameObject* Step = nullptr;
    engine::GameObject* TransNoir = nullptr;
    engine::GameObject* BattleText = nullptr;
    engine::GameObject* NewLevel = nullptr;
    engine::GameObject* CanvasMenu = nullptr;
    // The tab contents: 0 clothes upgrades, 1 shop, 2 achievements, 3 home. Each content's child 0
    // scrolls; each content's parent has the menu title as its child 1.
    std::array<engine::GameObject*, 4> Scroll{};
    int maxPos = 0;
    // The title of a lost boss battle, and the reward of a won one (its text is the amount).
    engine::GameObject* TimesUp = nullptr;
    engine::GameObject* WinReward = nullptr;
    bool menuOpen = false;
    engine::GameObject* Level = nullptr;
    // Its parent slides sideways on the home view.
    engine::GameObject* Ruby = nullptr;
    engine::GameObject* Influence = nullptr;
    bool isHome = false;
    engine::GameObject* Home = nullptr;
    engine::GameObject* World = nullptr;
    // A button (image, button, shadow) with its label as child 0.
    engine::GameObject* PrestigeConverter = nullptr;
    engine::Color PrestigeColor{};
    engine::Color NormalPrestigeColor{};
    // The keys of the cheers, shown in the player's language.
    std::vector<std::string> phrases;
    engine::GameObject* PhraseObject = nullptr;
    bool isPhrase = false;

    // The offline earnings pop-up: the sentence "YOU'VE EARNED " and the amount, and the amount alone.
    engine::GameObject* DailyReward = nullptr;
    engine::Text* RewardText = nullptr;
    engine::Text* amountReward = nullptr;
    // The effect a claim spawns under CanvasMenu (a template).
    engine::GameObject* ClaimFX = nullptr;
    // What the pop-ups' claim buttons will pay; 0 once paid.
    float dailyRewardAmount = 0;
    // The daily gift pop-up and its money amount.
    engine::GameObject* PremiumDailyReward = nullptr;
    engine::Text* premiumAmountReward = nullptr;
    float premiumDailyRewardAmount = 0;
    // The converter panel. Child 1 -> 1 -> 2 -> 0 shows the influence a reset gives; child 1 -> 2 is
    // the confirm button, whose child 0 is its tutorial pointer.
    engine::GameObject* InfluenceConverter = nullptr;

    void Start() override;
    // A tap in the upper part of the screen closes an open menu.
    void Update() override;

    void OpenMenu(engine::GameObject& button);
    void CloseMenu();
    void BackHome();
    void ResetColors();
    void RefreshMoney();
    void RefreshRuby();
    void RefreshLevel();
    void RefreshInfluence();
    void RefreshMoneyValue();
    void RefreshAchievementMenu();
    void Phrase();
    void OpenUrl(const std::string& link);
    // The offline earnings pop-up: money for the hours away, paid by its claim button.
    void OpenDailyReward();
    // The offline earnings' line about the amount waiting, in the language shown now.
    void WriteRewardTexts();
    void ClaimDailyReward();
    // The daily gift pop-up, which the network clock opens when a new month began.
    void OpenPremiumDailyReward();
    void ClaimPremiumDailyReward();
    // The converter, opened by the home view's converter button; its close control hides it and
    // changes nothing else.
    void OpenInfluenceConverter();
    void CloseInfluenceConverter();
    // Trades the run for influence: back to level 1 with an empty wallet and the money upgrades at
    // zero, keeping everything bought with rubies or influence.
    void ResetGameCompletely();

    // The influence a reset gives: 2, times the multiplier of the property "GIRLS" once it is bought.
    static float InfluenceGain();

    // The height of the clothes upgrade list at a player level.
    static float UpgradeContentHeight(int level);

protected:
    void Init() override {}

private:
    // Shows one tab's content and its title; returns the content.
    // Shows a tab's list, its title the text of `titleKey`.
    engine::GameObject* ShowTab(std::size_t index, const char* titleKey);
    void EnterHome();
    void ShowConverter();
    void SlideMenu(float firstFor, float thenTo, float thenFor);
    static void MoveCamera(engine::Vector3 position, engine::Vector3 euler);
    static void Paint(engine::GameObject* button, engine::Color colour);
    void SlideHomeLabels(float direction);
    static void SetPlayerIdle(bool idle);
    // A pop-up or the converter is open over the menu: a tap on it is not a tap on the stage.
    bool PanelOverMenu() const;
    void SpawnClaimFX();
    // The converter's amount text and the confirm button's pointer, by their child indices.
    engine::Text* ConverterAmount() const;
    engine::GameObject* ConfirmPointer() const;
    static void WriteNewRunKeys();
};
