#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

// After a lost boss battle, a note beside the retry button says what to do before trying again
// (upgrade the clothes, fire a booster). It shows exactly while the stage shows that button, so it
// goes with it when a menu opens and when the battle is retried or won. It sits on a holder that
// stays active; the note is the holder's child.
class RetryHint : public engine::Component {
public:
    engine::GameObject* note = nullptr;

    void LateUpdate() override;

    std::string_view TypeName() const override { return "RetryHint"; }
};
