#include "scenes/ReadingChoices.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "save/SavedKeys.h"
#include "scenes/Relabel.h"
#include "scenes/SceneWidgets.h"
#include "scenes/TextSize.h"
#include "strings/Strings.h"

namespace scenes {

namespace {

engine::Scene* RunningScene() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->activeScene() : nullptr;
}

} // namespace

void ChooseLanguage(strings::Language language) {
    const strings::Language shown = strings::Strings::Current();
    engine::Prefs::SetInt(keys::Language, static_cast<int>(language));
    engine::Prefs::Save();
    strings::Strings::Use(language);
    if (engine::Scene* scene = RunningScene()) {
        RelabelScene(*scene, shown, strings::Strings::Current());
    }
}

void ChooseTextSize(int choice) {
    const float shown = TextScale();
    engine::Prefs::SetInt(keys::TextSize, choice);
    engine::Prefs::Save();
    UseChosenTextSize();
    if (engine::Scene* scene = RunningScene()) {
        RescaleTexts(*scene, shown, TextScale());
    }
}

} // namespace scenes
