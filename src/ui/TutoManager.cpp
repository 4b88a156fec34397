#include "ui/TutoManager.h"

#include "core/Clicker.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/UIManager.h"

using engine::Prefs;

void TutoManager::Start() {
    if (Prefs::GetInt("tutoUI") <= 0) {
        TutoCheck();
    }
}

void TutoManager::ShowPointer(int n, bool shown) {
    if (n >= 0 && static_cast<std::size_t>(n) < Tuto.size() && Tuto[static_cast<std::size_t>(n)]) {
        Tuto[static_cast<std::size_t>(n)]->SetActive(shown);
    }
}

void TutoManager::SetButtonUsable(std::size_t index, bool usable) {
    if (!MenuButton || index >= MenuButton->childCount()) {
        return;
    }
    engine::GameObject& button = MenuButton->child(index);
    if (auto* b = button.GetComponent<engine::Button>()) {
        b->interactable = usable;
    }
    // A dimmed button keeps its icon's colour at half opacity.
    if (button.childCount() > 0) {
        if (auto* icon = button.child(0).GetComponent<engine::Image>()) {
            icon->color.a = usable ? 1.0f : 0.5f;
        }
    }
}

void TutoManager::TutoCheck() {
    int s = Prefs::GetInt("tutoUI");
    if (s <= 0) {
        ShowPointer(0, true);
        Desactive();
    } else if (s == 1) {
        ShowPointer(0, false);
        ShowPointer(1, true);
    } else if (s == 2) {
        ShowPointer(1, false);
        ShowPointer(2, true);
    } else if (s == 3) {
        ShowPointer(2, false);
        ShowPointer(3, true);
    } else if (s == 4) {
        OpenTheUpgrades();
    } else if (s == 5) {
        ShowPointer(4, false);
        ShowPointer(5, false);
        for (std::size_t i = 1; i <= 3; ++i) {
            ShowBadge(i);
        }
        Activate();
    }
    // From stage 6 the tutorial leads through the home view and the converter; until the
    // converter is in the game those stages only move the counter on, so that throwing and the
    // menus are gated as they will be.
    Prefs::SetInt("tutoUI", s + 1);
    Prefs::Save();
}

// The first upgrade lesson: only the upgrade button is usable, and its menu opens by itself.
void TutoManager::OpenTheUpgrades() {
    ShowPointer(3, false);
    ShowPointer(4, true);
    ShowPointer(5, true);
    if (!MenuButton || MenuButton->childCount() == 0) {
        return;
    }
    engine::GameObject& upgrade = MenuButton->child(0);
    upgrade.SetActive(true);
    SetButtonUsable(0, true);
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenMenu(upgrade);
    }
}

void TutoManager::ShowBadge(std::size_t button) {
    if (MenuButton && button < MenuButton->childCount() && MenuButton->child(button).childCount() > 1) {
        MenuButton->child(button).child(1).SetActive(true);
    }
}

void TutoManager::DesactiveTuto(int n) {
    ShowPointer(n, false);
}

void TutoManager::Desactive() {
    for (engine::GameObject* object : TutoDesactiver) {
        object->SetActive(false);
    }
    if (MenuButton) {
        for (std::size_t i = 0; i < MenuButton->childCount(); ++i) {
            SetButtonUsable(i, false);
        }
    }
}

void TutoManager::Activate() {
    for (std::size_t i = 0; i < TutoDesactiver.size(); ++i) {
        if (i != 3) {
            TutoDesactiver[i]->SetActive(true);
        }
    }
    if (MenuButton) {
        for (std::size_t i = 0; i < MenuButton->childCount(); ++i) {
            SetButtonUsable(i, true);
        }
    }
}
