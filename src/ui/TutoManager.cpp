#include "ui/TutoManager.h"

#include "core/Clicker.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/SavedKeys.h"
#include "ui/Announcer.h"
#include "ui/UIManager.h"

#include <climits>

using engine::Prefs;

namespace {

constexpr std::size_t kHomeButton = 3;
// The entry of TutoDesactiver that the end of a lesson leaves hidden.
constexpr std::size_t kNeverShownAgain = 3;

engine::GameObject* At(const std::vector<engine::GameObject*>& list, int n) {
    return n >= 0 && static_cast<std::size_t>(n) < list.size() ? list[static_cast<std::size_t>(n)] : nullptr;
}

// A dimmed button keeps its icon's colour at half opacity.
void Dim(engine::GameObject& icon, bool dimmed) {
    if (auto* image = icon.GetComponent<engine::Image>()) {
        image->color.a = dimmed ? 0.5f : 1.0f;
    }
}

} // namespace

void TutoManager::Start() {
    if (Prefs::GetInt(keys::TutoUI) <= 0) {
        TutoCheck();
    }
    // Started again in the upgrade lesson: a menu closed before the first upgrade would end the
    // lesson without it, and a tap on the stage could never close a menu again. The restart's lesson
    // is not resumed: the scene starts as it is, with every way out of a panel open.
    SetCloseButtonsUsable(!WaitsForTheFirstUpgrade());
}

bool TutoManager::WaitsForTheFirstUpgrade() {
    return Prefs::GetInt(keys::TutoUI) == 5 && Prefs::GetInt(keys::TutoUpgrade) < 1;
}

bool TutoManager::KeepsPanelsOpen() {
    const int stage = Prefs::GetInt(keys::TutoUI);
    return WaitsForTheFirstUpgrade() || stage == 8 || stage == 9;
}

void TutoManager::TutoCheck() {
    const int s = Prefs::GetInt(keys::TutoUI);
    HideFollowUps();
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
    } else if (s == 6) {
        LeaveOnlyHome();
    } else if (s == 7) {
        ShowPointer(6, false);
        ShowPointer(7, true);
    } else if (s == 8) {
        ShowPointer(7, false);
        ShowPointer(8, true);
    } else if (s == 9) {
        ShowPointer(8, false);
        Activate();
    }
    // Past the end the counter still counts, as every caller waits for a stage of its own. A save
    // holding a stage below 0 starts the tutorial like an empty one: counting up from there would
    // replay its start at every launch, with nothing waiting for the presses it asks for.
    Prefs::SetInt(keys::TutoUI, s <= 0 ? 1 : (s < INT_MAX ? s + 1 : s));
    Prefs::Save();
    RefreshCloseButtons();
}

// The first upgrade lesson: only the upgrade button is usable, and its menu opens by itself.
void TutoManager::OpenTheUpgrades() {
    ShowPointer(3, false);
    ShowPointer(4, true);
    ShowPointer(5, true);
    engine::GameObject* upgrade = MenuButton ? MenuButton->childAt(0) : nullptr;
    if (!upgrade) {
        return;
    }
    upgrade->SetActive(true);
    SetButtonUsable(0, true);
    if (UIManager* ui = UIManager::Instance()) {
        ui->OpenMenu(*upgrade);
    }
}

// Level 10: the lesson of the restart. Only the home button leads on, and the stage is still.
void TutoManager::LeaveOnlyHome() {
    ShowPointer(6, true);
    if (MenuButton) {
        for (std::size_t i = 0; i < MenuButton->childCount(); ++i) {
            SetButtonUsable(i, false);
        }
        if (engine::GameObject* home = MenuButton->childAt(kHomeButton)) {
            home->SetActive(true);
            SetButtonUsable(kHomeButton, true);
        }
    }
    if (Clicker* clicker = Clicker::Instance()) {
        clicker->isActive = false;
    }
}

void TutoManager::ShowBadge(std::size_t button) {
    if (engine::GameObject* badge = MenuButton ? MenuButton->descendantAt({button, 1}) : nullptr) {
        badge->SetActive(true);
    }
}

void TutoManager::ShowPointer(int n, bool shown) {
    if (engine::GameObject* pointer = At(Tuto, n)) {
        pointer->SetActive(shown);
        if (shown) {
            SayHint(*pointer);
        }
    }
}

// A player who does not see the pointer hears what it asks for.
void TutoManager::SayHint(const engine::GameObject& hint) {
    const engine::GameObject* label = hint.Find("Bubble/Face/Hint");
    const auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (text && !text->text.empty()) {
        Say(Spoken::TutorialHint, {{"hint", text->text}});
    }
}

void TutoManager::HideFollowUps() {
    for (engine::GameObject* hint : FollowUps) {
        if (hint) {
            hint->SetActive(false);
        }
    }
}

void TutoManager::SetButtonUsable(std::size_t index, bool usable) {
    engine::GameObject* button = MenuButton ? MenuButton->childAt(index) : nullptr;
    if (!button) {
        return;
    }
    if (auto* b = button->GetComponent<engine::Button>()) {
        b->interactable = usable;
    }
    if (engine::GameObject* icon = button->childAt(0)) {
        Dim(*icon, !usable);
    }
}

// The close buttons follow the stage and the first upgrade: each pointer change can open or shut
// the way out of a panel.
void TutoManager::RefreshCloseButtons() {
    SetCloseButtonsUsable(!KeepsPanelsOpen());
}

void TutoManager::SetCloseButtonsUsable(bool usable) {
    for (engine::GameObject* close : CloseButtons) {
        if (auto* button = close ? close->GetComponent<engine::Button>() : nullptr) {
            button->interactable = usable;
        }
    }
}

void TutoManager::DesactiveTuto(int n) {
    ShowPointer(n, false);
    // Hidden while its stage still waits: what is left to do takes its place.
    if (engine::GameObject* hint = At(FollowUps, n)) {
        // Said once as it comes, not at every touch that keeps it.
        if (!hint->activeSelf()) {
            SayHint(*hint);
        }
        hint->SetActive(true);
    }
    RefreshCloseButtons();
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
        if (i != kNeverShownAgain) {
            TutoDesactiver[i]->SetActive(true);
        }
    }
    if (MenuButton) {
        for (std::size_t i = 0; i < MenuButton->childCount(); ++i) {
            SetButtonUsable(i, true);
        }
    }
}
