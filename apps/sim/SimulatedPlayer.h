#pragma once

// The simulated player's hands and eyes during one session: gestures on the stage at the pace of
// its profile, presses on the buttons it sees, and the skills its profile combines when it looks
// at the screen. It plays only through what a person has (touches, presses of shown and
// interactable buttons); it reads only what the screen shows, and what it remembers.

#include "PlayerMemory.h"
#include "RowChoice.h"
#include "Screen.h"

#include "engine/Math.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace sim {

class GameSession;
struct Profile;

class SimulatedPlayer {
public:
    // `playedBefore`: seconds of play in the sessions before this one (the player's clock).
    SimulatedPlayer(GameSession& game, const Profile& profile, PlayerMemory& memory, std::mt19937_64& random,
                    double playedBefore);

    // Plays the session until the player's clock reaches `until` seconds of play.
    void PlayUntil(double until);

    // Seconds of play since the first session began.
    double Now() const;

    // -- What the player sees.
    int Level();
    bool BattleOn();
    bool MenuOpen();

    // -- Skills the profiles combine, each a no-op when there is nothing to do for it.
    // Presses the claim button of every reward pop-up on screen.
    void ClaimPopUps();
    // Opens the menu of every menu button that shows its badge (the red dot), once: the
    // achievements to claim, the shop and the estate to buy what the wallets pay, the upgrades
    // to buy rows. Opening a menu hides its badge.
    void FollowBadges();
    // Opens the achievements when their button has its badge, or every `minutes` of play, and
    // claims every reward that is ready.
    void ClaimAchievements(double minutes);
    // Presses what a tutorial hint points at (the menu buttons, the converter and its confirm
    // button) and ends the upgrade lesson (buy, then close the menu). True while a hint is on
    // screen: the player does what it says before anything else.
    bool FollowTutorial();
    // Starts every booster whose button is lit.
    void StartBoosters();
    // After a lost boss battle, fights again once its pace on the steps has grown enough to fill
    // what was missing (with `margin` to spare, 0.2 for a fifth more), or anyway after
    // `latestMinutes`, when it is tired of waiting.
    void FightBossAgain(double margin, double latestMinutes);
    // Opens the clothes upgrades as soon as the wallet pays the next row it means to buy (or the
    // button has its badge, or it has not looked for three minutes), buys row after row
    // (ChooseRow) until none is left to buy, and closes the menu. Ruby rows too, when `withRubies`.
    void BuyUpgrades(bool withRubies);
    // Opens the shop when it holds rubies enough for the next item it means to buy (at most every
    // 30 s, or every `revisitMinutes`), buys what it can. While a new item costs more than it
    // holds, it keeps its rubies for it when `savesForNewItems`; otherwise it spends them on what
    // they pay now.
    void SpendRubiesInShop(bool savesForNewItems = true, double revisitMinutes = 0);
    // A booster button is lit: one is in stock, ready to start.
    bool BoosterStocked();
    // After a lost boss battle, fights again at once when a booster is in stock (started in the battle).
    void FightBossWithBooster();
    // From the converter's level on, restarts for influence once the boss was lost `lostInARow`
    // times in a row: the next run, with properties, goes further.
    void RestartWhenBossWalls(int lostInARow);
    // Opens the home view when it holds influence enough for the cheapest property it saw, buys.
    void BuyProperties();
    // From the converter's level on, restarts for influence once the current level has lasted
    // `slowerBy` times as long as the one before it (and at least `atLeastMinutes`).
    void RestartWhenRunSlows(double slowerBy, double atLeastMinutes);

private:
    bool Press(engine::GameObject* object, double thenWait);
    bool Press(const std::string& path, double thenWait) { return Press(screen_.Find(path), thenWait); }
    void Wait(double seconds);
    void Beat();
    engine::Vector2 StagePoint(float minY, float maxY);
    void FindStage();
    bool OpenTab(const std::string& tab);
    void CloseMenu();
    int BuyRows(bool withRubies);
    bool WorthAVisit(double wallet, const std::optional<double>& cheapest, double lookedAt) const;
    bool OpenList(const std::string& tab, const std::string& title);
    int BuyEach(const std::string& list, std::optional<double>& cheapest);
    std::string Wallets();
    static std::string RowLook(const ShownRow& row);
    int BuyFrom(const std::string& list, const std::function<void(std::vector<RowOffer>&)>& weigh);
    void Restart();
    void NoteLevel();
    void NotePace();
    bool HintShown(int index);
    void VisitShop();
    void VisitEstate();
    bool BadgeShown(const std::string& tab);

    GameSession& game_;
    const Profile& profile_;
    PlayerMemory& memory_;
    std::mt19937_64& random_;
    Screen screen_;
    double playedBefore_;
    std::int64_t startFrame_;
    std::int64_t beat_ = 0;
    std::vector<engine::Vector2> stage_;
    bool savesForNew_ = true;
};

} // namespace sim
