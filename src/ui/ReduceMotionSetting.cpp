#include "ui/ReduceMotionSetting.h"

#include "core/GameLog.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ReducedMotion.h"
#include "save/SavedKeys.h"

using engine::Prefs;

bool ReduceMotionSetting::Wanted() {
    if (Prefs::HasKey(keys::ReduceMotion)) {
        return Prefs::GetInt(keys::ReduceMotion) == 1;
    }
    return engine::ReducedMotion::DevicePrefers();
}

void ReduceMotionSetting::Choose(bool calm) {
    Prefs::SetInt(keys::ReduceMotion, calm ? 1 : 0);
    engine::ReducedMotion::Set(calm);
    engine::Log::Info(gamelog::Ui, calm ? "Reduced motion: on" : "Reduced motion: off");
}

void ReduceMotionSetting::Awake() {
    const bool chosen = Prefs::HasKey(keys::ReduceMotion);
    const bool calm = Wanted();
    engine::ReducedMotion::Set(calm);
    if (calm) {
        engine::Log::Info(gamelog::Ui, chosen ? "Reduced motion: on (the player's choice)"
                                              : "Reduced motion: on (the device asks for it)");
    }
}
