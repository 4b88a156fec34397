#pragma once

#include "engine/GameObject.h"
#include "utility/MonoSingleton.h"

#include <vector>

// The tutorial: one saved stage counter ("tutoUI", 0 before the start, 10 when done) and the
// pointers shown as it advances. The parts of the game where an awaited action happens call
// TutoCheck at the stage they wait for; TutoCheck plays that stage and counts one more.
//
//   stage  waits for                        then
//   0      the first frame                  pointer 0; the lesson hides and dims (Desactive)
//   1      a press on the stage             pointer 1 (swipes throw from here)
//   2      a step completed                 pointer 2 (taps throw from here)
//   3      the next step completed          pointer 3
//   4      a press on the stage             pointers 4 and 5; the clothes upgrades open
//   5      the menu closed (after a buy)    everything back (Activate)
//   6      level 10                         pointer 6; only "Home" usable, no throwing
//   7      the home view opened             pointer 7
//   8      the converter opened             pointer 8
//   9      the reset confirmed              everything back (Activate); the tutorial is over
//
// Some pointers are hidden before their stage is over (pointer 1 after the first swipe, pointer 2
// after the first tap, pointers 4 and 5 once the upgrade is bought); a follow-up hint then says
// what is left to do, until the stage moves on.
class TutoManager : public MonoSingleton<TutoManager> {
public:
    static constexpr const char* kTypeName = "TutoManager";

    // Hidden while the player follows the first lesson; entry 3, when there is one, is never shown
    // again by the tutorial.
    std::vector<engine::GameObject*> TutoDesactiver;
    // The four menu buttons: "Upgrade", "Shop", "Achievements", "Home"; each with its icon as
    // child 0 and its badge as child 1.
    engine::GameObject* MenuButton = nullptr;
    // The pointers, 0 to 8.
    std::vector<engine::GameObject*> Tuto;
    // By pointer index: the hint shown when that pointer is hidden before its stage is over; null
    // where none is needed.
    std::vector<engine::GameObject*> FollowUps;
    // Buttons that close a panel the tutorial is waiting in (the menu's cross, the converter's
    // close): dimmed and disabled while closing would leave the lesson behind.
    std::vector<engine::GameObject*> CloseButtons;

    void Start() override;
    void TutoCheck();
    void DesactiveTuto(int n);
    void Desactive();
    void Activate();

    // The tutorial waits for something inside an open panel: the first upgrade in the menu (until
    // it is bought), or the converter and the reset.
    static bool KeepsPanelsOpen();
    static bool WaitsForTheFirstUpgrade();

private:
    void OpenTheUpgrades();
    void LeaveOnlyHome();
    void ShowBadge(std::size_t button);
    void ShowPointer(int n, bool shown);
    static void SayHint(const engine::GameObject& hint);
    void HideFollowUps();
    void SetButtonUsable(std::size_t index, bool usable);
    void RefreshCloseButtons();
    void SetCloseButtonsUsable(bool usable);
};
