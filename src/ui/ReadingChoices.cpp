#include "ui/ReadingChoices.h"

#include "core/Clicker.h"
#include "core/GameLog.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "save/SavedKeys.h"
#include "scenes/GameScenes.h"

#include <string>

namespace {

// Writes the choice once the running scene is gone (its objects may write keys on the way out) and
// builds the game scene again, as a start of the app would, with the taps not yet counted kept.
void SaveAndShowAgain(const keys::Key& key, int value) {
    auto write = [key, value] {
        const float taps = Clicker::clickCounter;
        scenes::StartAppState();
        Clicker::clickCounter = taps;
        engine::Prefs::SetInt(key, value);
        engine::Prefs::Save();
    };
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (engine == nullptr || engine->activeScene() == nullptr) {
        write();
        return;
    }
    if (!engine->RequestScene(scenes::kGameScene, write)) {
        engine::Log::Error(gamelog::Ui, "the game scene cannot be built again for the choice \"" +
                                            std::string(key.name) + "\"");
    }
}

} // namespace

void ChooseLanguage(strings::Language language) {
    SaveAndShowAgain(keys::Language, static_cast<int>(language));
}

void ChooseTextSize(int choice) {
    SaveAndShowAgain(keys::TextSize, choice);
}
