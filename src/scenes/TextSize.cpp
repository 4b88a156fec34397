#include "scenes/TextSize.h"

#include "engine/Prefs.h"
#include "save/SavedKeys.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

float TextScaleOf(int choice) {
    return choice >= 0 && choice < static_cast<int>(kTextScales.size())
               ? kTextScales[static_cast<std::size_t>(choice)]
               : 1.0f;
}

void UseChosenTextSize() {
    SetTextScale(TextScaleOf(engine::Prefs::GetInt(keys::TextSize)));
}

} // namespace scenes
