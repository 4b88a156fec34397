#include "ui/TogVol.h"

#include "engine/Prefs.h"
#include "engine/Services.h"
#include "engine/ui/Image.h"
#include "save/SavedKeys.h"

using engine::Prefs;

// A missing object or Image skips the picture alone; the volume still changes.
void TogVol::Show(const std::shared_ptr<engine::Texture>& picture) {
    if (auto* image = Volume ? Volume->GetComponent<engine::Image>() : nullptr) {
        image->sprite = picture;
    }
}

void TogVol::Start() {
    const int vol = Prefs::GetInt(keys::Vol);
    if (vol == 0) {
        Show(VolOn);
        engine::AudioListener::SetVolume(1);
    } else if (vol == 1) {
        engine::AudioListener::SetVolume(0);
        Show(VolOff);
    }
}

void TogVol::VolumeActive() {
    const int vol = Prefs::GetInt(keys::Vol);
    if (vol == 1) {
        Show(VolOn);
        Prefs::SetInt(keys::Vol, 0);
        engine::AudioListener::SetVolume(1);
    } else if (vol == 0) {
        Show(VolOff);
        Prefs::SetInt(keys::Vol, 1);
        engine::AudioListener::SetVolume(0);
    }
}
