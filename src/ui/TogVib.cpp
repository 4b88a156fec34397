#include "ui/TogVib.h"

#include "engine/Prefs.h"
#include "engine/Services.h"
#include "engine/ui/Image.h"
#include "save/SavedKeys.h"

using engine::Prefs;

// Without the object or its Image just the picture is skipped; the haptics still switch.
void TogVib::Show(const std::shared_ptr<engine::Texture>& picture) {
    if (auto* image = Iphone ? Iphone->GetComponent<engine::Image>() : nullptr) {
        image->sprite = picture;
    }
}

void TogVib::Start() {
    const int vib = Prefs::GetInt(keys::Vib);
    if (vib == 0) {
        Show(IphoneVib);
        engine::Haptics::SetEnabled(true);
    } else if (vib == 1) {
        Show(IphoneNotVib);
        engine::Haptics::SetEnabled(false);
    }
}

void TogVib::Vibration() {
    const int vib = Prefs::GetInt(keys::Vib);
    if (vib == 1) {
        Show(IphoneVib);
        Prefs::SetInt(keys::Vib, 0);
        engine::Haptics::SetEnabled(true);
        engine::Haptics::Pulse(engine::HapticKind::Warning); // felt: they are on again
    } else if (vib == 0) {
        Show(IphoneNotVib);
        engine::Haptics::SetEnabled(false);
        Prefs::SetInt(keys::Vib, 1);
    }
}
