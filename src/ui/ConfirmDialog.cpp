#include "ui/ConfirmDialog.h"

#include "core/GameLog.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void ConfirmDialog::Awake() {
    if (Yes) {
        Yes->onClick.AddListener([this] { Answer(true); });
    }
    if (No) {
        No->onClick.AddListener([this] { Answer(false); });
    }
}

void ConfirmDialog::Ask(std::string question, std::string detail, std::function<void()> onYes) {
    engine::Log::Info(gamelog::Ui, "Asked: " + question + " " + detail);
    if (Question) {
        Question->text = std::move(question);
    }
    if (Detail) {
        Detail->text = std::move(detail);
    }
    onYes_ = std::move(onYes);
    if (Root) {
        Root->SetActive(true);
    }
}

void ConfirmDialog::Dismiss() {
    onYes_ = nullptr;
    if (Root) {
        Root->SetActive(false);
    }
}

bool ConfirmDialog::open() const {
    return Root && Root->activeSelf();
}

void ConfirmDialog::Answer(bool yes) {
    // Taken before the dialog closes: saying yes may replace the whole scene.
    std::function<void()> then = std::move(onYes_);
    Dismiss();
    if (yes && then) {
        then();
    }
}
