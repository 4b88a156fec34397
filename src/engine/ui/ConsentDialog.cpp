/*
 * Shows a scene object when the consent service asks for its dialog. Awake hides it and registers
 * Present; OnDestroy removes that registration, because the callback holds a plain `this`.
 */
#include "engine/ui/ConsentDialog.h"

#include "engine/Consent.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace engine {

void ConsentDialog::Awake() {
    if (close) {
        close->onClick.AddListener([this] {
            if (dialog) {
                dialog->SetActive(false);
            }
        });
    }
    if (dialog) {
        dialog->SetActive(false);
    }
    presenterId_ = Consent::SetDialogPresenter([this](bool dismissible) { Present(dismissible); });
}

void ConsentDialog::OnDestroy() {
    Consent::RemoveDialogPresenter(presenterId_);
}

void ConsentDialog::Present(bool dismissible) {
    // Set on every showing, so the button returns after a dialog that could not be dismissed.
    if (close) {
        close->gameObject().SetActive(dismissible);
    }
    if (dialog) {
        dialog->SetActive(true);
    }
}

} // namespace engine
