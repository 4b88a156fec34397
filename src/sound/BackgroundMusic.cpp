#include "sound/BackgroundMusic.h"

#include "core/GameManager.h"
#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "save/SavedKeys.h"

#include <algorithm>
#include <cmath>

using engine::Prefs;

sound::MusicGenerator& BackgroundMusic::Music() {
    static const std::shared_ptr<sound::MusicGenerator> music = std::make_shared<sound::MusicGenerator>();
    if (engine::Audio::Stream() != music) {
        engine::Audio::SetStream(music);
    }
    return *music;
}

float BackgroundMusic::SavedLevel() {
    if (Prefs::GetInt(keys::MusicOff) == 1) {
        return 0;
    }
    if (!Prefs::HasKey(keys::MusicLevel)) {
        return kDefaultLevel;
    }
    const float level = Prefs::GetFloat(keys::MusicLevel);
    return std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : kDefaultLevel;
}

void BackgroundMusic::Start() {
    Update();
}

void BackgroundMusic::Update() {
    sound::MusicGenerator& music = Music();
    music.SetKind(GameManager::LocationForLevel(Prefs::GetInt(keys::Level)));
    music.SetLevel(SavedLevel());
}

void BackgroundMusic::OnDestroy() {
    // Between two game scenes (a restart, a replaced save) the music fades and picks up again.
    Music().SetLevel(0);
}
