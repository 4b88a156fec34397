#include "ui/RecoveryNotice.h"

#include "core/GameLog.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "save/SaveVault.h"

void RecoveryNotice::Awake() {
    if (Ok) {
        Ok->onClick.AddListener([this] {
            if (Root) {
                Root->SetActive(false);
            }
        });
    }
}

void RecoveryNotice::Start() {
    save::SaveVault* vault = save::SaveVault::Current();
    std::optional<std::string> message = vault ? vault->TakeRecoveryMessage() : std::nullopt;
    if (!message || !Root) {
        return;
    }
    engine::Log::Info(gamelog::Ui, "Recovery notice shown: " + *message);
    if (Message) {
        Message->text = *message;
    }
    Root->SetActive(true);
}
