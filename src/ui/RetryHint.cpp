#include "ui/RetryHint.h"

#include "core/LevelManager.h"

void RetryHint::LateUpdate() {
    if (!note) {
        return;
    }
    const LevelManager* stage = LevelManager::Instance();
    const bool retry = stage && stage->BossButton && stage->BossButton->activeInHierarchy();
    if (note->activeSelf() != retry) {
        note->SetActive(retry);
    }
}
