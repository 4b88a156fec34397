#pragma once

#include "engine/GameObject.h"
#include "utility/MonoSingleton.h"

#include <vector>

// The tutorial: one saved stage counter ("tutoUI") and the pointers shown as it advances. The
// parts of the game where an awaited action happens call TutoCheck at the stage they wait for.
class TutoManager : public MonoSingleton<TutoManager> {
public:
    static constexpr const char* kTypeName = "TutoManager";

    std::vector<engine::GameObject*> TutoDesactiver;
    // The four menu buttons: "Upgrade", "Shop", "Achievements", "Home"; each with its icon as
    // child 0 and its badge as child 1.
    engine::GameObject* MenuButton = nullptr;
    std::vector<engine::GameObject*> Tuto;

    void Start() override;
    void TutoCheck();
    void DesactiveTuto(int n);
    void Desactive();
    void Activate();

private:
    void OpenTheUpgrades();
    void ShowBadge(std::size_t button);
    void ShowPointer(int n, bool shown);
    void SetButtonUsable(std::size_t index, bool usable);
};
