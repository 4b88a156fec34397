/*
 * Connects NativeAlert to objects in the scene. Awake wires the two buttons, hides the dialog and
 * registers Present, which fills in the texts and shows it; Answer then hides it and completes the
 * alert held in open_. An unset widget pointer is skipped.
 */
#include "engine/ui/AlertDialog.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

void AlertDialog::Awake() {
    for (int i = 0; i < 2; ++i) {
        if (buttons[i]) {
            buttons[i]->onClick.AddListener([this, i] { Answer(i); });
        }
    }
    if (dialog) {
        dialog->SetActive(false);
    }
    presenterId_ = NativeAlert::SetPresenter([this](const std::shared_ptr<Alert>& alert) { Present(alert); });
}

void AlertDialog::OnDestroy() {
    NativeAlert::RemovePresenter(presenterId_);
}

void AlertDialog::Present(const std::shared_ptr<Alert>& alert) {
    open_ = alert;
    const AlertContent& c = alert->content();
    if (title) {
        title->text = c.title;
    }
    if (message) {
        message->text = c.message;
    }
    const std::string* texts[2] = {&c.firstButton, &c.secondButton};
    for (int i = 0; i < 2; ++i) {
        if (labels[i]) {
            labels[i]->text = *texts[i];
        }
    }
    if (dialog) {
        dialog->SetActive(true);
    }
}

void AlertDialog::Answer(int index) {
    if (!open_) {
        return;
    }
    if (dialog) {
        dialog->SetActive(false);
    }
    // open_ is emptied before Complete runs, so showing() is already false by then and an alert
    // presented from inside Complete is not wiped afterwards.
    std::shared_ptr<Alert> alert = std::move(open_);
    alert->Complete(index);
}

} // namespace engine
