// The settings panel's row "ReduceMotion": an on/off switch for calm frames (reduced motion),
// showing the saved choice, or the device's wish until the player has chosen.
#include "scenes/SettingsRows.h"
#include "ui/ReduceMotionSetting.h"
#include "ui/SettingsSwitch.h"

namespace scenes {

void BuildReduceMotionRow(SettingsRows& rows) {
    const SceneData r = rows.settings()["ReduceMotion"];
    rows.SwitchRow("ReduceMotion", r["caption"].Shown(), ReduceMotionSetting::Wanted(),
                   [](bool calm) { ReduceMotionSetting::Choose(calm); });
}

} // namespace scenes
